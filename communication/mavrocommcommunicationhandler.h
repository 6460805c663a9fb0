#pragma once

#include "communication/communicationhandler.h"
#include "communication/serialportdescription.h"

#include <QMutex>

#include <atomic>

class QTimer;

// The communication handler for a sensor behind an adapter, over the master operations of
// the adapter library. It does not open or close the link; it is given the link number of
// the connection handler that did.
class MavroCommCommunicationHandler : public CommunicationHandler
{
    Q_OBJECT

public:
    // After a successful write, the sensor's data storage upload request is its own echo of
    // the write for this long, not a change made on the device.
    static constexpr int RecentWriteMs = 50;

    explicit MavroCommCommunicationHandler(const SerialPortDescription &port,
                                           QObject *parent = nullptr);

    qint16 getLink() const { return m_link; }
    // Whether the upload request of the sensor is being taken for the echo of a write.
    bool isRecentWrite() const { return m_recentWrite; }

    // The library's texts for its result codes.
    static QString libraryErrorText(int code);
    // Whether a failure means that the adapter or the sensor is gone.
    static bool isLostConnection(int libraryError, quint16 isduError);
    // The ISDU error code that a failed transfer's text carries; 0 for a failure without one.
    static quint16 isduErrorOf(const QString &errorText);

public slots:
    // Callable from any thread without waiting: a library call may hold the mutex for many
    // seconds against a silent adapter, so another thread's change arrives as a queued call.
    void setLink(qint16 link);

    void readEntryData(int index, int subIndex) override;
    void writeEntryData(int index, int subIndex, QByteArray data) override;
    void pollProcessData() override;
    void writeProcessData(QByteArray data) override;

private:
    bool checkLink(const QString &notConnectedText);
    // A sensor's refusal (an ISDU error of its application) is alerted only where
    // alertRefusal says so.
    void reportError(int libraryError, quint16 isduError, bool alertRefusal = true);
    bool linkAnswers();
    void startRecentWrite();
    QString errorText() const;

    QMutex m_mutex;
    const SerialPortDescription m_port;
    std::atomic<qint16> m_link{-1};
    char m_errorText[512] = {};
    bool m_recentWrite = false;
    QTimer *m_recentWriteTimer = nullptr;
};
