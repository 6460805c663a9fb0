#pragma once

// A device with an identity of the test's choosing and no link, for the device items and the
// list: its state is set by the test as the state machine of a linked device would set it.

#include "devices/iolinkdevice.h"

class TestDevice : public IOLinkDevice
{
    Q_OBJECT

public:
    struct Identity
    {
        QString vendorName;
        QString productId;
        QString productName;
        QString serialNumber;
    };

    TestDevice(const QString &id, bool identified, const Identity &identity = {})
        : m_id(id)
        , m_identified(identified)
    {
        setAddress(id);
        setIdentity(identity.vendorName, identity.productId, identity.productName,
                    identity.serialNumber, QString(), QString());
    }

    QString identifier() const override { return m_id; }
    bool isIdentified() const override { return m_identified; }
    QString getAccessProblem() const override { return accessProblem; }
    void connectToDevice() override
    {
        ++connectRequests;
        setState(QStringLiteral("connecting"));
    }

    int connectRequests = 0;
    QString accessProblem;

public slots:
    void onConnected() override {}

private:
    const QString m_id;
    const bool m_identified;
};
