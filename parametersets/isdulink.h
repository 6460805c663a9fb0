#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CommunicationTask;
class IOLinkDevice;

// One ISDU read or write of an index and subindex, with the octets as they stand.
struct IsduRequest
{
    enum Kind
    {
        Read,
        Write
    };
    Kind kind = Read;
    quint16 index = 0;
    quint8 subindex = 0;
    QByteArray data;
};

struct IsduResult
{
    bool ok = false;
    // The octets read.
    QByteArray data;
    // The sensor's ISDU error code; 0 when the failure was not the sensor's answer.
    quint16 isduError = 0;
    QString errorText;
};

// ISDU requests to a connected sensor through its device's communication handler, one after
// another, interleaved with the device's own traffic (the process data polls). The octets go
// to no value store and the writes have no follow-ups; the caller decides what becomes of
// them. Lives on the device's thread (the UI thread); notices when the device goes.
class IsduLink : public QObject
{
    Q_OBJECT

public:
    explicit IsduLink(IOLinkDevice *device, QObject *parent = nullptr);
    // Cancels the request under way.
    ~IsduLink() override;

    IOLinkDevice *getDevice() const;
    // The device is there and connected.
    bool isConnected() const;

    // Runs the requests one after another: each(position, result) follows every answer, and
    // returning false leaves the rest unsent; done() follows the last. Both are called from
    // the event loop, never from inside run(). One run at a time.
    void run(const QList<IsduRequest> &requests,
             const std::function<bool(int, const IsduResult &)> &each,
             const std::function<void()> &done);

private:
    void sendNext();
    void finishCurrent(const IsduResult &result);

    QPointer<IOLinkDevice> m_device;
    QList<IsduRequest> m_requests;
    std::function<bool(int, const IsduResult &)> m_each;
    std::function<void()> m_done;
    int m_position = 0;
    bool m_running = false;
    // A request is under way and its answer still wanted.
    bool m_awaiting = false;
    QPointer<CommunicationTask> m_task;
};
