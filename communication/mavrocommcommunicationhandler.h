#pragma once

#include "communication/communicationhandler.h"
#include "communication/serialportdescription.h"

#include <QElapsedTimer>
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

    // A failed poll is tried again with the next one; the connection counts as lost once
    // this many polls in a row have failed, or polls have failed for this long.
    static constexpr int MaxFailedPolls = 3;
    static constexpr int MaxFailingPollsMs = 1000;
    // A sensor that gives no answer to this many ISDU requests in a row (neither data nor an
    // error of its own, while the adapter still answers its status) cannot be reached: its
    // connection is lost, rather than every value left unread.
    static constexpr int MaxUnansweredRequests = 3;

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
    // The alert of a lost connection: what happened in the user's language, then the detail
    // (the library's or the system's own words).
    static QString connectionLostText(const QString &devicePath, const QString &detail);

public slots:
    // Callable from any thread without waiting: a library call may hold the mutex for many
    // seconds against a silent adapter, so another thread's change arrives as a queued call.
    // Once the connection is found lost, every request fails at once until the link is set
    // again.
    void setLink(qint16 link);

    void readEntryData(int index, int subIndex) override;
    void writeEntryData(int index, int subIndex, QByteArray data) override;
    void pollProcessData() override;
    void writeProcessData(QByteArray data) override;

private:
    bool checkLink(const QString &notConnectedText);
    void reportError(int libraryError, quint16 isduError);
    // A failed ISDU exchange: an error of the sensor, a request it left unanswered, or a lost
    // connection. A sensor's refusal (an ISDU error of its application) is alerted only where
    // alertRefusal says so.
    void reportRequestError(int libraryError, quint16 isduError, bool alertRefusal = true);
    void reportPollError(int libraryError);
    void reportLostConnection(const QString &detail);
    bool linkAnswers();
    void startRecentWrite();
    QString errorText() const;

    QMutex m_mutex;
    const SerialPortDescription m_port;
    std::atomic<qint16> m_link{-1};
    char m_errorText[512] = {};
    bool m_recentWrite = false;
    QTimer *m_recentWriteTimer = nullptr;
    int m_failedPolls = 0;
    // Runs from the first of the failed polls in a row.
    QElapsedTimer m_pollsFailingFor;
    int m_unansweredRequests = 0;
    // The adapter or sensor was found gone on this link.
    bool m_linkLost = false;
};
