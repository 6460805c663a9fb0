#pragma once

#include "communication/serialportdescription.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <functional>

class MavroCommCommunicationHandler;
class MavroCommConnectionHandler;

// The adapter link of one port without a device model: the program's connection handler and
// communication handler on a worker thread of their own, for the commands that need no IODD
// (read, write, events). Every call blocks the caller until the worker has answered.
class LinkSession
{
public:
    explicit LinkSession(const SerialPortDescription &port);
    // Puts the port to rest, closes the link and ends the worker.
    ~LinkSession();
    LinkSession(const LinkSession &) = delete;
    LinkSession &operator=(const LinkSession &) = delete;

    // Connects the adapter and brings its port into operation; false with the reason.
    bool open(QString *error);
    bool read(int index, int subindex, QByteArray *data, QString *error);
    bool write(int index, int subindex, const QByteArray &data, QString *error);
    // Polls the port for the given time, handing every event to the callback on this thread
    // with the qualifier's MODE and TYPE bits.
    void watchEvents(int seconds,
                     const std::function<void(uint code, ushort mode, ushort type)> &onEvent);

private:
    // Runs request on the worker and waits there for one of the handler's answers.
    bool exchange(const std::function<void()> &request, QByteArray *data, QString *error);

    QThread m_worker;
    MavroCommConnectionHandler *m_connection = nullptr;
    MavroCommCommunicationHandler *m_communication = nullptr;
};
