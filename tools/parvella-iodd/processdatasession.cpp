#include "processdatasession.h"

#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/variablewrapper.h"

#include <QFileInfo>
#include <QStringList>
#include <QVariant>

ProcessDataSession::ProcessDataSession() = default;

ProcessDataSession::~ProcessDataSession()
{
    // Wrappers point into the variable wrappers and the document: they go first.
    qDeleteAll(m_refs);
    qDeleteAll(m_processData);
    qDeleteAll(m_variables);
}

bool ProcessDataSession::load(const QString &path, const QString &language, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = path + QStringLiteral(": no readable file");
        return false;
    }
    m_document.reset(IODeviceT::loadStandardDefinitions(language));
    m_document->language = language;
    m_document->loadDocument(path, IODeviceT::DeviceIodd);
    if (!m_document->loadError.isEmpty()) {
        *error = path + QStringLiteral(": ") + m_document->loadError;
        return false;
    }

    for (Variable *variable : m_document->getVariables()) {
        m_variables.append(new VariableWrapper(variable, &m_owner));
    }
    const DeviceFunctionT *function = m_document->deviceFunction();
    for (const ProcessDataT *processData :
         function->processDataCollection.last()->processData.items()) {
        if (!processData->id.value.isEmpty()) {
            m_processData.append(new ProcessDataWrapper(processData, m_variables));
        }
    }
    const UserInterfaceT *ui = function->userInterface.last();
    for (const ProcessDataRefT *ref : ui->processDataRefCollection.last()->processDataRef.items()) {
        if (ProcessDataItemWrapper *item = findItem(ref->processDataId.value)) {
            m_refs.append(new ProcessDataRefWrapper(ref, item));
        }
    }
    return true;
}

VariableWrapper *ProcessDataSession::findVariable(const QString &id) const
{
    for (VariableWrapper *variable : m_variables) {
        if (variable->getId() == id) {
            return variable;
        }
    }
    return nullptr;
}

ProcessDataItemWrapper *ProcessDataSession::findItem(const QString &id) const
{
    if (id.isEmpty()) {
        return nullptr;
    }
    for (const ProcessDataWrapper *processData : m_processData) {
        for (ProcessDataItemWrapper *item : processData->getItems()) {
            if (item->getItem()->id.value == id) {
                return item;
            }
        }
    }
    return nullptr;
}

ProcessDataRefWrapper *ProcessDataSession::findRef(const ProcessDataItemWrapper *item) const
{
    for (ProcessDataRefWrapper *ref : m_refs) {
        if (ref->getItem() == item) {
            return ref;
        }
    }
    return nullptr;
}

bool ProcessDataSession::applySetting(const QString &setting, QString *error) const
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
    VariableWrapper *variable = findVariable(id);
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
