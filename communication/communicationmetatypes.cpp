#include "communication/communicationmetatypes.h"

#include "communication/communicationlistmodel.h"
#include "communication/communicationtask.h"
#include "communication/serialportdescription.h"
#include "variables/variablewrapper.h"

#include <QList>
#include <QMetaType>

void registerCommunicationMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<CommunicationTask *>("CommunicationTask*");
        qRegisterMetaType<VariableWrapper *>("VariableWrapper*");
        qRegisterMetaType<QList<uint>>("QList<uint>");
        qRegisterMetaType<SerialPortDescription>("SerialPortDescription");
        qRegisterMetaType<CommunicationEntry::Origin>("CommunicationEntry::Origin");
        qRegisterMetaType<CommunicationEntry::Command>("CommunicationEntry::Command");
        qRegisterMetaType<CommunicationEntry>("CommunicationEntry");
        return true;
    }();
    Q_UNUSED(registered)
}
