#pragma once

// A plain HTTP/1.1 client on blocking sockets, for client threads of the tests: it speaks to
// the gateway as curl would, and as a hostile client would when asked.

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <future>

struct HttpReply
{
    int status = 0;
    QByteArray headers;
    QByteArray body;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

// A connected socket to 127.0.0.1:port with receive and send time-outs; -1 when it fails.
inline int connectTo(quint16 port, int timeoutMs = 20000)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

inline bool sendAll(int socket, const QByteArray &bytes)
{
    qint64 sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

// Reads to the end of the connection and splits the answer.
inline HttpReply readReply(int socket)
{
    QByteArray all;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        all.append(buffer, int(n));
    }
    HttpReply reply;
    const int end = all.indexOf("\r\n\r\n");
    if (!all.startsWith("HTTP/1.") || end < 0) {
        return reply;
    }
    reply.status = all.mid(9, 3).toInt();
    reply.headers = all.left(end);
    reply.body = all.mid(end + 4);
    return reply;
}

// One request on a connection of its own; extra header lines end with \r\n.
inline HttpReply fetch(quint16 port, const QByteArray &method, const QByteArray &path,
                       const QByteArray &body = QByteArray(),
                       const QByteArray &headers = QByteArray())
{
    const int socket = connectTo(port);
    if (socket < 0) {
        return {};
    }
    QByteArray request =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
    if (!body.isEmpty() || method == "POST") {
        request +=
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
    }
    request += "\r\n" + body;
    HttpReply reply;
    if (sendAll(socket, request)) {
        reply = readReply(socket);
    }
    ::close(socket);
    return reply;
}

// Runs work on a thread of its own while this thread's event loop turns (the gateway answers
// from it), and returns its result.
template<typename Work>
auto onClientThread(Work work, int timeoutMs = 30000) -> decltype(work())
{
    auto result = std::async(std::launch::async, work);
    const bool done = QTest::qWaitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        timeoutMs);
    if (!done) {
        qWarning("a client thread found no answer in time");
    }
    return result.get();
}
