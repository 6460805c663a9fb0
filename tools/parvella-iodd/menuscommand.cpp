#include "commands.h"
#include "devicemodelloading.h"
#include "modeljson.h"

#include "communication/communicationtask.h"
#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "menus/menuentry.h"
#include "menus/menuentryarraydisplay.h"
#include "menus/menuentrynumberedit.h"
#include "menus/menuentryrecorddisplay.h"
#include "menus/menuentryrecordselection.h"
#include "menus/menuentryslider.h"
#include "menus/menuentrysubmenu.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuentrytextedit.h"
#include "menus/menuwrapper.h"
#include "variables/variablewrapper.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// For each menu id the views ask for, the id of the menu they get, or null.
QJsonObject tabsJson(const IOLinkWrapper &model)
{
    QJsonObject tabs;
    for (const char *viewId :
         {"M_Identification", "M_Parameter", "M_Diagnosis", "M_Quickstart", "M_SmartAdjust"}) {
        const auto *menu = qobject_cast<const MenuWrapper *>(model.getMenu(viewId));
        tabs.insert(viewId, menu ? QJsonValue(menu->getId()) : QJsonValue());
    }
    return tabs;
}

// The reads a synchronisation creates, in the order it hands them out. The command stands in
// for the communication handler that would take them, and deletes them.
QJsonArray syncReadsJson(IOLinkWrapper &model)
{
    QJsonArray reads;
    QList<CommunicationTask *> tasks;
    const QMetaObject::Connection collect = QObject::connect(
        &model, &IOLinkWrapper::newCommunicationTask, [&reads, &tasks](CommunicationTask *task) {
            reads.append(QJsonObject{{"id", task->getVariableId()},
                                     {"index", qint64(task->getIndex())},
                                     {"subindex", qint64(task->getSubindex())}});
            tasks.append(task);
        });
    model.syncReferencedVariables();
    QObject::disconnect(collect);
    qDeleteAll(tasks);
    return reads;
}

} // namespace

int runMenus(QStringList args, CommandLine::Failure *failure)
{
    const QStringList settings = CommandLine::takeRepeatedOption(args, "set", failure);
    const QString language = CommandLine::takeLanguage(args, failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    if (args.size() != 1) {
        *failure = {CommandLine::UsageError,
                    args.isEmpty() ? QStringLiteral("expects FILE")
                                   : "expects one FILE, not \"" + args.join("\" \"") + '"'};
        return failure->code;
    }

    const QuietLog quiet;
    // The values go in after the menus exist, so that the entries see them arrive.
    const std::unique_ptr<IOLinkWrapper> model =
        loadDeviceModel(args.first(), language, settings, failure);
    if (!model) {
        return failure->code;
    }

    CommandLine::printJson(QJsonDocument(QJsonObject{{"language", language},
                                                     {"menus", menusJson(*model)},
                                                     {"tabs", tabsJson(*model)},
                                                     {"syncReads", syncReadsJson(*model)}}),
                           QJsonDocument::Indented);
    return CommandLine::Success;
}
