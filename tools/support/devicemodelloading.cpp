#include "devicemodelloading.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "variables/variablewrapper.h"

#include <QFileInfo>
#include <QStringList>
#include <QVariant>

std::unique_ptr<IOLinkWrapper> loadDeviceModel(const QString &path, const QString &language,
                                               QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = path + QStringLiteral(": no readable file");
        return nullptr;
    }
    std::unique_ptr<IODeviceT> document = IOLinkWrapper::loadDocument(path, language);
    if (!document->loadError.isEmpty()) {
        *error = path + QStringLiteral(": ") + document->loadError;
        return nullptr;
    }
    return std::make_unique<IOLinkWrapper>(std::move(document));
}

std::unique_ptr<IOLinkWrapper> loadDeviceModel(const QString &path, const QString &language,
                                               const QStringList &settings,
                                               CommandLine::Failure *failure)
{
    QString error;
    std::unique_ptr<IOLinkWrapper> model = loadDeviceModel(path, language, &error);
    if (!model) {
        *failure = {CommandLine::UnreadableInput, error};
        return nullptr;
    }
    for (const QString &setting : settings) {
        if (!applySetting(*model, setting, &error)) {
            *failure = {CommandLine::UsageError, error};
            return nullptr;
        }
    }
    return model;
}

bool applySetting(const IOLinkWrapper &model, const QString &setting, QString *error)
{
    const int equals = setting.indexOf('=');
    if (equals <= 0) {
        *error =
            QStringLiteral("--set takes VARIABLE_ID[:SUBINDEX]=VALUE, not \"%1\"").arg(setting);
        return false;
    }
    QString id = setting.left(equals);
    const QString text = setting.mid(equals + 1);
    quint32 subindex = 0;
    const int colon = id.lastIndexOf(':');
    if (colon > 0) {
        bool ok = false;
        subindex = id.mid(colon + 1).toUInt(&ok);
        if (!ok) {
            *error = QStringLiteral("no subindex in \"%1\"").arg(setting);
            return false;
        }
        id = id.left(colon);
    }
    VariableWrapper *variable = model.findVariableWrapper(id);
    if (!variable) {
        *error = QStringLiteral("no variable \"%1\" in the IODD").arg(id);
        return false;
    }
    const bool simple = variable->getVariable()->value->code < 6;
    const VariableWrapper::Record *record =
        simple && subindex != 0 ? nullptr : variable->findBySubindex(subindex);
    if (!record) {
        *error = QStringLiteral("%1 has no subindex %2").arg(id).arg(subindex);
        return false;
    }
    bool ok = true;
    QVariant value;
    switch (record->type) {
    case 0:
        ok = QStringList({"true", "false", "1", "0"}).contains(text.toLower());
        value = text.toLower() == "true" || text == "1";
        break;
    case 1:
        value = text.toULongLong(&ok, 0);
        break;
    case 2:
        value = text.toLongLong(&ok, 0);
        break;
    case 3:
        value = text.toFloat(&ok);
        break;
    case 4:
        value = text;
        break;
    case 5:
        value = text.toUtf8();
        break;
    default:
        *error = QStringLiteral("%1:%2 has no value of its own").arg(id).arg(subindex);
        return false;
    }
    if (!ok) {
        *error = QStringLiteral("\"%1\" is no value for %2").arg(text, id);
        return false;
    }
    variable->setValue(value, subindex);
    return true;
}
