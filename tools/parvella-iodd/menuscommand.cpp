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

QJsonValue nameJson(const IODeviceT &document, const QString &textId)
{
    if (textId.isEmpty()) {
        return QJsonValue::Null;
    }
    return CommandLine::nameJson(document.translate(textId));
}

QJsonArray textIdsJson(const QStringList &textIds)
{
    return QJsonArray::fromStringList(textIds);
}

// What a kind adds to the common keys.
void addKindKeys(const MenuEntry *entry, QJsonObject &object)
{
    if (const auto *selection = qobject_cast<const MenuEntryRecordSelection *>(entry)) {
        object.insert("textIds", textIdsJson(selection->getTextIds()));
        object.insert("currentIndex", selection->getCurrentIndex());
    } else if (const auto *display = qobject_cast<const MenuEntryRecordDisplay *>(entry)) {
        const QStringList textIds = display->getTextIds();
        const int position = textIds.indexOf(display->getValue().toString());
        object.insert("textIds", textIdsJson(textIds));
        object.insert("currentIndex", position < 0 ? QJsonValue() : QJsonValue(position));
    } else if (const auto *slider = qobject_cast<const MenuEntrySlider *>(entry)) {
        object.insert("lowerLimit", double(slider->getLowerLimit()));
        object.insert("upperLimit", double(slider->getUpperLimit()));
        object.insert("step", double(slider->getStep()));
    } else if (const auto *number = qobject_cast<const MenuEntryNumberEdit *>(entry)) {
        object.insert("lowerLimit", number->getLowerLimit());
        object.insert("upperLimit", number->getUpperLimit());
        object.insert("step", double(number->getStep()));
    } else if (const auto *text = qobject_cast<const MenuEntryTextEdit *>(entry)) {
        object.insert("maxLength", text->getMaxLength());
    } else if (const auto *command = qobject_cast<const MenuEntrySystemCommand *>(entry)) {
        object.insert("nameId", command->getNameId());
        object.insert("buttonValue", qint64(command->getButtonValue()));
    } else if (const auto *array = qobject_cast<const MenuEntryArrayDisplay *>(entry)) {
        object.insert("elements", array->getElementCount());
    } else if (qobject_cast<const MenuEntrySubMenu *>(entry)) {
        object.insert("menuId", entry->getId());
    }
}

QJsonObject entryJson(const MenuEntry *entry, const IODeviceT &document)
{
    QJsonObject object{
        {"kind", QString::fromLatin1(entry->metaObject()->className())},
        {"qmlFileName", entry->qmlFileName()},
        {"id", entry->getId()},
        {"textId", entry->getTextId()},
        {"name", nameJson(document, entry->getTextId())},
        {"index", entry->getVariableWrapper() ? QJsonValue(qint64(entry->getIndex()))
                                              : QJsonValue(QJsonValue::Null)},
        {"subindex", qint64(entry->getSubindex())},
        {"visible", entry->isVisible()},
        {"valid", entry->isValid()},
        {"value", CommandLine::valueJson(entry->getValue())},
        {"unit", entry->getUnit()},
        {"unitText", document.translateUnit(entry->getUnit())},
        {"digits", entry->getDigits()},
        {"gradient", double(entry->getGradient())},
    };
    addKindKeys(entry, object);
    return object;
}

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

QJsonArray menusJson(const IOLinkWrapper &model)
{
    const IODeviceT &document = *model.getDocument();
    QJsonArray menus;
    for (const MenuWrapper *wrapper : model.getMenuWrappers()) {
        QJsonArray entries;
        for (const MenuEntry *entry : wrapper->getEntries()) {
            entries.append(entryJson(entry, document));
        }
        menus.append(QJsonObject{{"id", wrapper->getId()},
                                 {"textId", wrapper->getTextId()},
                                 {"name", nameJson(document, wrapper->getTextId())},
                                 {"entries", entries}});
    }
    return menus;
}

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
