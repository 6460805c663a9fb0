#pragma once

#include "communication/serialportdescription.h"

#include <QByteArray>
#include <QString>

#include <functional>

class MavroCommCommunicationHandler;
class MavroCommConnectionHandler;
class QThread;

// The adapter link of one port without a device model: the program's connection handler and
// communication handler on a worker thread of their own, for the commands that need no IODD
// (read, write, events). Every call turns the event loop until the worker has answered, or
// until a library call there runs past its time: then the adapter has stopped answering, and
// the call gives up without waiting for the library.
class LinkSession
{
public:
    explicit LinkSession(const SerialPortDescription &port);
    // Leaves the worker to put the port to rest, close the link and end; does not wait.
    ~LinkSession();
    LinkSession(const LinkSession &) = delete;
    LinkSession &operator=(const LinkSession &) = delete;

    // Connects the adapter and brings its port into operation; false with the reason.
    bool open(QString *error);
    bool read(int index, int subindex, QByteArray *data, QString *error);
    bool write(int index, int subindex, const QByteArray &data, QString *error);
    // Polls the port for the given time, handing every event to the callback on this thread
    // with the qualifier's MODE and TYPE bits; false with the reason when the link was lost or
    // the adapter stopped answering first.
    bool watchEvents(int seconds,
                     const std::function<void(uint code, ushort mode, ushort type)> &onEvent,
                     QString *error);

private:
    // Runs request on the worker and waits for one of the handler's answers.
    bool exchange(const std::function<void()> &request, QByteArray *data, QString *error);
    // Turns the event loop until done() or a library call is overdue (false, with why).
    bool waitForWorker(const std::function<bool()> &done, QString *error) const;

    const QString m_devicePath;
    QThread *m_worker = nullptr;
    MavroCommConnectionHandler *m_connection = nullptr;
    MavroCommCommunicationHandler *m_communication = nullptr;
};
