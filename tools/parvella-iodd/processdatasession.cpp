#include "processdatasession.h"

#include "iodd/iodevicet.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/variablewrapper.h"

#include <QFileInfo>

namespace {

QtMessageHandler passOn = nullptr;

void dropProgressLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && passOn) {
        passOn(type, context, message);
    }
}

} // namespace

QuietLog::QuietLog()
    : m_previous(qInstallMessageHandler(dropProgressLines))
{
    passOn = m_previous;
}

QuietLog::~QuietLog()
{
    qInstallMessageHandler(m_previous);
}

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
