#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct MHD_Connection;
struct MHD_Daemon;

// One request as the server received it whole: the path and query arguments percent-decoded.
struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> query;
    QByteArray authorization;
    QByteArray body;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The answer to one request, given once from any thread; later answers are dropped. The
// connection waits without holding a thread of the server until it is given.
class HttpExchange
{
public:
    // True for the answer that was taken, false when the request had one already.
    bool answer(const HttpResponse &response);
    bool isAnswered() const;

private:
    friend class HttpServer;
    HttpExchange(MHD_Connection *connection, std::chrono::steady_clock::time_point deadline);
    HttpResponse takeResponse();

    mutable std::mutex m_mutex;
    MHD_Connection *m_connection;
    const std::chrono::steady_clock::time_point m_deadline;
    bool m_answered = false;
    HttpResponse m_response;
};

// What one client may take of the server.
struct HttpServerLimits
{
    // Request bodies beyond this are refused (413) without being kept.
    size_t maxBodyBytes = 64 * 1024;
    // The request line with the URL and all headers of one connection must fit; the server
    // answers 414 or 431 itself otherwise.
    size_t connectionMemoryBytes = 32 * 1024;
    unsigned maxConnections = 64;
    unsigned maxConnectionsPerAddress = 16;
    // A connection that sends nothing for this long is closed.
    unsigned idleTimeoutSeconds = 10;
    // A request whose answer has not come by then gets the time-out answer.
    std::chrono::milliseconds answerTimeout{15000};
};

// An HTTP/1.1 server on libmicrohttpd: one polling thread of its own, event-driven, so that a
// slow or silent client holds a connection slot and never a thread. Each complete request goes
// to the handler on that thread, which must return at once and answer the exchange later, from
// any thread; a request still unanswered at its deadline gets the time-out answer.
class HttpServer
{
public:
    using Handler = std::function<void(const HttpRequest &, std::shared_ptr<HttpExchange>)>;

    struct Answers
    {
        HttpResponse timeout;
        HttpResponse bodyTooLarge;
        HttpResponse shuttingDown;
    };

    HttpServer(Handler handler, HttpServerLimits limits, Answers answers);
    // Stops the server.
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Listens on address and port (0: a free port); false with the reason in error.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_port; }
    // Answers every waiting request with the shutting-down answer, closes every connection and
    // ends the threads; after it the handler is never called again.
    void stop();

private:
    friend struct HttpServerCallbacks;
    struct RequestState;
    int handle(MHD_Connection *connection, const char *url, const char *method,
               const char *uploadData, size_t *uploadDataSize, RequestState *&state);
    int queue(MHD_Connection *connection, const HttpResponse &response);
    // Takes a suspended connection's exchange into the watch, or answers it when stopping.
    void wait(const std::shared_ptr<HttpExchange> &exchange);
    void watchDeadlines();

    const Handler m_handler;
    const HttpServerLimits m_limits;
    const Answers m_answers;
    MHD_Daemon *m_daemon = nullptr;
    quint16 m_port = 0;

    // The waiting exchanges, for the deadline watch and the stop.
    std::mutex m_waitingMutex;
    std::condition_variable m_waitingChanged;
    std::vector<std::weak_ptr<HttpExchange>> m_waiting;
    bool m_stopping = false;
    std::thread m_deadlineWatch;
    // Requests handed to the handler whose connection has not completed yet.
    std::atomic<int> m_handedOut{0};
    QString m_lastLogLine;
};
