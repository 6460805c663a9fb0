/*
 * Runs a libmicrohttpd daemon whose polling thread collects a request, suspends its connection and
 * passes the request to a handler that may answer later from another thread. The library calls
 * handle() several times per request: for the headers, for pieces of the body, at the end of the
 * body and again after the connection is resumed. An HttpExchange carries the answer between the
 * threads and resumes the connection once, whether the answer comes from the handler, the deadline
 * thread or stop(). The waiting exchanges are listed under a mutex, and stop() answers them before
 * it closes the daemon.
 */
#include "gateway/httpserver.h"

#include "gateway/logcategory.h"

#include <QDebug>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

// Lives from the library's first call for a request until completed() deletes it. The exchange is
// set only when the whole body is in, which is how handle() recognizes a resumed request.
struct HttpServer::RequestState
{
    HttpRequest request;
    bool bodyTooLarge = false;
    std::shared_ptr<HttpExchange> exchange;
};

// The library's callbacks, with the signatures it expects.
struct HttpServerCallbacks
{
    static MHD_Result request(void *self, MHD_Connection *connection, const char *url,
                              const char *method, const char * /*version*/, const char *uploadData,
                              size_t *uploadDataSize, void **state)
    {
        // The library keeps one pointer per request, null at the first call. Binding it as a
        // reference lets handle() store the new state there.
        auto *&requestState = reinterpret_cast<HttpServer::RequestState *&>(*state);
        return static_cast<HttpServer *>(self)->handle(connection, url, method, uploadData,
                                                       uploadDataSize, requestState) == MHD_YES
                   ? MHD_YES
                   : MHD_NO;
    }

    static void completed(void *self, MHD_Connection * /*connection*/, void **state,
                          MHD_RequestTerminationCode /*reason*/)
    {
        auto *requestState = static_cast<HttpServer::RequestState *>(*state);
        // Only requests that got as far as the suspension were counted, so refused or broken-off
        // ones must not lower the count.
        if (requestState && requestState->exchange) {
            --static_cast<HttpServer *>(self)->m_handedOut;
        }
        // The handler may still hold its own shared pointer, so the exchange can outlive this
        // state.
        delete requestState;
        *state = nullptr;
    }

    static MHD_Result queryArgument(void *target, MHD_ValueKind /*kind*/, const char *key,
                                    const char *value)
    {
        // An argument without a value, as in "?a", comes with a null pointer and is kept with an
        // empty value.
        static_cast<QList<QPair<QByteArray, QByteArray>> *>(target)->append(
            {QByteArray(key), QByteArray(value ? value : "")});
        return MHD_YES;
    }

    static void log(void *self, const char *format, va_list arguments)
    {
        char line[512];
        // A message longer than 511 bytes is cut to fit.
        std::vsnprintf(line, sizeof line, format, arguments);
        const QString text = QString::fromLocal8Bit(line).trimmed();
        // Kept because listen() gives this line as its error when the start fails.
        static_cast<HttpServer *>(self)->m_lastLogLine = text;
        qCWarning(lcGateway) << "HTTP server:" << text;
    }
};

HttpExchange::HttpExchange(MHD_Connection *connection, Clock::time_point deadline)
    : m_connection(connection)
    , m_deadline(deadline)
{
}

bool HttpExchange::answer(const HttpResponse &response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_answered) {
        return false;
    }
    // The response is stored before the resume, because the server thread may come for it at once.
    // It then waits for this mutex in takeResponse() until the call is over.
    m_answered = true;
    m_response = response;
    // The connection stays suspended, and so alive, until this call.
    MHD_resume_connection(m_connection);
    return true;
}

bool HttpExchange::isAnswered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answered;
}

HttpResponse HttpExchange::takeResponse()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_response;
}

HttpServer::HttpServer(Handler handler, HttpServerLimits limits, Answers answers)
    : m_handler(std::move(handler))
    , m_limits(limits)
    , m_answers(std::move(answers))
{
}

HttpServer::~HttpServer()
{
    stop();
}

bool HttpServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    sockaddr_storage storage{};
    // Suspending must be allowed when the daemon starts, or handle() could not park a connection
    // until its answer comes.
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        // The address bytes are already in network order and are copied unchanged, while the ports
        // and the IPv4 number need converting.
        std::memcpy(&v6->sin6_addr, &bytes, sizeof bytes);
        flags |= MHD_USE_IPv6;
    } else if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        v4->sin_addr.s_addr = htonl(address.toIPv4Address());
    } else {
        *error = QStringLiteral("not an IP address: ") + address.toString();
        return false;
    }
    // Cleared so that a failure is not explained with a line left from an earlier start.
    m_lastLogLine.clear();
    // The logger comes first, so that every message of the start reaches it.
    m_daemon = MHD_start_daemon(flags, port, nullptr, nullptr, &HttpServerCallbacks::request, this,
                                MHD_OPTION_EXTERNAL_LOGGER, &HttpServerCallbacks::log, this,
                                MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr *>(&storage),
                                MHD_OPTION_CONNECTION_LIMIT, m_limits.maxConnections,
                                MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                                m_limits.maxConnectionsPerAddress, MHD_OPTION_CONNECTION_TIMEOUT,
                                m_limits.idleTimeoutSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                                m_limits.connectionMemoryBytes, MHD_OPTION_NOTIFY_COMPLETED,
                                &HttpServerCallbacks::completed, this, MHD_OPTION_END);
    if (!m_daemon) {
        *error =
            m_lastLogLine.isEmpty()
                ? QStringLiteral("cannot listen on %1 port %2").arg(address.toString()).arg(port)
                : m_lastLogLine;
        return false;
    }
    // With port 0 the system chooses a free port, so the real one is read back for port().
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : port;
    m_stopping = false;
    // Started only once the daemon runs, so a failed start leaves no thread to join.
    m_deadlineWatch = std::thread([this] { watchDeadlines(); });
    return true;
}

void HttpServer::stop()
{
    // A second call, such as the destructor's after an explicit stop(), ends here.
    if (!m_daemon) {
        return;
    }
    std::vector<std::shared_ptr<HttpExchange>> waiting;
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        // Set under the lock that wait() takes. A request is therefore either in the list and
        // collected here, or it sees the flag and wait() answers it.
        m_stopping = true;
        for (const std::weak_ptr<HttpExchange> &entry : m_waiting) {
            if (std::shared_ptr<HttpExchange> exchange = entry.lock()) {
                waiting.push_back(exchange);
            }
        }
        m_waiting.clear();
    }
    m_waitingChanged.notify_all();
    // Exchanges the deadline thread had already taken out as late are not in the collected list;
    // it answers them itself before the join returns.
    m_deadlineWatch.join();
    // New connections are no longer accepted from here, while existing ones go on. The listening
    // socket now belongs to this function, which closes it after the daemon has stopped.
    const MHD_socket listening = MHD_quiesce_daemon(m_daemon);
    // Every suspended connection is resumed before the library may close them, and given a
    // moment to send its answer.
    for (const std::shared_ptr<HttpExchange> &exchange : waiting) {
        exchange->answer(m_answers.shuttingDown);
    }
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(2);
    // completed() lowers the count as connections finish. A client that does not read its answer
    // can delay the stop by two seconds at most.
    while (m_handedOut > 0 && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MHD_stop_daemon(m_daemon);
    if (listening != MHD_INVALID_SOCKET) {
        ::close(listening);
    }
    m_daemon = nullptr;
}

int HttpServer::handle(MHD_Connection *connection, const char *url, const char *method,
                       const char *uploadData, size_t *uploadDataSize, RequestState *&state)
{
    // The first call brings only the request line and headers. Returning without a response asks
    // the library for the body.
    if (!state) {
        state = new RequestState;
        state->request.method = method;
        state->request.path = url;
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND,
                                  &HttpServerCallbacks::queryArgument, &state->request.query);
        state->request.authorization =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
        // This check is only an early one. A chunked body has no such header and an unreadable
        // length counts as 0, so the pieces are counted again as they arrive.
        const char *length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_CONTENT_LENGTH);
        // Refused before a byte of it is read.
        if (length && QByteArray(length).toULongLong() > m_limits.maxBodyBytes) {
            state->bodyTooLarge = true;
            return queue(connection, m_answers.bodyTooLarge);
        }
        return MHD_YES;
    }
    // Setting the size to 0 tells the library that the piece was consumed. Pieces of an oversized
    // body are consumed too, but dropped.
    if (*uploadDataSize > 0) {
        if (!state->bodyTooLarge) {
            // With a limit of 65536 bytes, 65000 bytes kept and a piece of 1000 make 66000, so the
            // body is discarded and the request marked.
            if (size_t(state->request.body.size()) + *uploadDataSize > m_limits.maxBodyBytes) {
                state->bodyTooLarge = true;
                state->request.body.clear();
            } else {
                state->request.body.append(uploadData, int(*uploadDataSize));
            }
        }
        *uploadDataSize = 0;
        return MHD_YES;
    }
    if (state->bodyTooLarge) {
        return queue(connection, m_answers.bodyTooLarge);
    }
    // An exchange exists only if this request was suspended before, so this is the call after the
    // resume and the answer is ready.
    if (state->exchange) {
        return queue(connection, state->exchange->takeResponse());
    }
    state->exchange = std::shared_ptr<HttpExchange>(
        new HttpExchange(connection, Clock::now() + m_limits.answerTimeout));
    ++m_handedOut;
    // The suspension comes before the exchange is shared, because an answer from another thread
    // resumes the connection and must find it suspended.
    MHD_suspend_connection(connection);
    wait(state->exchange);
    // During a stop wait() has already given the shutting-down answer, and the handler must not
    // see the request.
    if (!state->exchange->isAnswered()) {
        m_handler(state->request, state->exchange);
    }
    return MHD_YES;
}

void HttpServer::wait(const std::shared_ptr<HttpExchange> &exchange)
{
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        if (!m_stopping) {
            m_waiting.push_back(exchange);
            // Wakes the deadline thread so that it works out its next wake-up with this deadline
            // included.
            m_waitingChanged.notify_all();
            return;
        }
    }
    // Reached only when stopping, and with the waiting mutex already released, so the library is
    // not called under it.
    exchange->answer(m_answers.shuttingDown);
}

int HttpServer::queue(MHD_Connection *connection, const HttpResponse &response)
{
    // The library copies the body, so the response may be destroyed as soon as this function
    // returns.
    MHD_Response *reply = MHD_create_response_from_buffer(
        size_t(response.body.size()), const_cast<char *>(response.body.constData()),
        MHD_RESPMEM_MUST_COPY);
    if (!reply) {
        return MHD_NO;
    }
    if (!response.body.isEmpty()) {
        MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE,
                                response.contentType.constData());
    }
    MHD_add_response_header(reply, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    for (const auto &header : response.headers) {
        MHD_add_response_header(reply, header.first.constData(), header.second.constData());
    }
    const MHD_Result queued = MHD_queue_response(connection, unsigned(response.status), reply);
    // Gives up only this function's reference; a queued reply keeps its own until it has been
    // sent.
    MHD_destroy_response(reply);
    return queued;
}

void HttpServer::watchDeadlines()
{
    std::unique_lock<std::mutex> lock(m_waitingMutex);
    while (!m_stopping) {
        // The sleep lasts one second at most, even if the nearest deadline is 15 seconds away, so
        // answered and expired entries are cleared out regularly.
        Clock::time_point earliest = Clock::now() + std::chrono::seconds(1);
        std::vector<std::shared_ptr<HttpExchange>> late;
        const Clock::time_point now = Clock::now();
        for (auto entry = m_waiting.begin(); entry != m_waiting.end();) {
            std::shared_ptr<HttpExchange> exchange = entry->lock();
            // The list holds weak pointers, so an exchange that nobody owns any more simply drops
            // out here.
            if (!exchange || exchange->isAnswered()) {
                entry = m_waiting.erase(entry);
            } else if (exchange->m_deadline <= now) {
                late.push_back(exchange);
                entry = m_waiting.erase(entry);
            } else {
                earliest = std::min(earliest, exchange->m_deadline);
                ++entry;
            }
        }
        if (!late.empty()) {
            // The late answers go out without the lock, so wait() and stop() are not held up
            // meanwhile. The list may have changed by then, hence the fresh scan and the new look
            // at m_stopping.
            lock.unlock();
            for (const std::shared_ptr<HttpExchange> &exchange : late) {
                // The handler's answer may arrive between the scan and this call; it then wins,
                // and nothing is logged.
                if (exchange->answer(m_answers.timeout)) {
                    qCWarning(lcGateway) << "A request found no answer in time";
                }
            }
            lock.lock();
            continue;
        }
        m_waitingChanged.wait_until(lock, earliest);
    }
}
