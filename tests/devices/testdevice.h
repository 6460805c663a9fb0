#pragma once

// A device with an identity of the test's choosing and no link, for the device items and the
// list: its state is set by the test as the state machine of a linked device would set it,
// except that a connect request makes it connecting and a disconnect request notConnected at
// once, as a linked device does.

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
        connect(this, &IOLinkDevice::disconnectRequested, this, [this] {
            ++disconnectRequests;
            if (getState() != QLatin1String("notConnected")) {
                setState(QStringLiteral("notConnected"));
            }
        });
    }

    QString identifier() const override { return m_id; }
    bool isIdentified() const override { return m_identified; }
    QString getAccessProblem() const override { return accessProblem; }
    int connectRequests = 0;
    int disconnectRequests = 0;
    QString accessProblem;

public slots:
    void onConnected() override {}

protected:
    bool prepareConnect() override
    {
        ++connectRequests;
        setState(QStringLiteral("connecting"));
        return true;
    }

private:
    const QString m_id;
    const bool m_identified;
};
