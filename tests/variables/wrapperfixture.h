#pragma once

#include "iodd/iodevicet.h"
#include "variables/variablewrapper.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// A device IODD loaded with the built-in standard definitions, with one variable wrapper per
// resolved variable, as the device model builds them.
struct WrapperFixture
{
    explicit WrapperFixture(const QString &path, const QString &language = QStringLiteral("en"))
        : document(IODeviceT::loadStandardDefinitions(language))
    {
        document->language = language;
        document->loadDocument(path, IODeviceT::DeviceIodd);
        for (Variable *variable : document->getVariables()) {
            variables.append(new VariableWrapper(variable, &owner));
        }
    }

    VariableWrapper *variable(const QString &id) const
    {
        for (VariableWrapper *wrapper : variables) {
            if (wrapper->getId() == id) {
                return wrapper;
            }
        }
        return nullptr;
    }

    std::unique_ptr<IODeviceT> document;
    QObject owner;
    QList<VariableWrapper *> variables;
};
