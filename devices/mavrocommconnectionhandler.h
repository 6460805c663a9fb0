#pragma once

#include "communication/serialportdescription.h"
#include "devices/connectionhandler.h"

#include <QMutex>

#include <atomic>

class QTimer;

// The connection to an adapter on a serial port through the adapter library. The library
// numbers its ports and Linux names them, so the handler is given the port's device path and
// a library port number that must stay unique per path for the whole run; it registers the
// path under that number before each connect.
class MavroCommConnectionHandler : public ConnectionHandler
{
    Q_OBJECT

public:
    static constexpr int ConnectDelayMs = 10;

    MavroCommConnectionHandler(const SerialPortDescription &port, qint16 portNumber,
                               QObject *parent = nullptr);
    // Numbers the port by the trailing digits of its location (".../ttyUSB3" is 3).
    explicit MavroCommConnectionHandler(const SerialPortDescription &port,
                                        QObject *parent = nullptr);

    // The decimal digits that end location as a library port number; -1 when there are none
    // or they are beyond the library's COM ports.
    static qint16 portNumberFromLocation(const QString &location);

    qint16 getLink() const { return m_link; }
    // The claim on the port (SerialPortRegistry) that the next connect is made under: it waits
    // for the holders of earlier claims to close their links. Any thread; 0: none.
    void setClaim(quint64 generation) { m_claim = generation; }
    qint16 getPortNumber() const { return m_portNumber; }
    const SerialPortDescription &getPort() const { return m_port; }

signals:
    // The link that a communication handler is to use: the new link once connected, -1
    // before the adapter is closed, so that nothing is sent to a link that is going away.
    // Emitted on the handler's thread.
    void linkChanged(qint16 link);

protected slots:
    void onStateConnectingEntered() override;
    void onStateNotConnectedEntered() override;

private slots:
    void mavroConnect();
    void mavroDisconnect();

private:
    enum class Outcome
    {
        Connected,
        Failed,
        // The connect was no longer wanted: nothing is reported.
        CalledOff
    };

    // Connects and configures under the mutex, asking between the steps whether the connect
    // is still wanted.
    Outcome connectAdapter();
    // Reports a failed step unless the connect was called off meanwhile; detail is the
    // library's message unless given.
    Outcome failConnect(const QString &detail = QString());
    void reportError(const QString &text);

    QMutex m_mutex;
    const SerialPortDescription m_port;
    const qint16 m_portNumber;
    std::atomic<qint16> m_link{-1};
    std::atomic<quint64> m_claim{0};
    char m_errorText[512] = {};
    QTimer *m_connectTimer = nullptr;
};
