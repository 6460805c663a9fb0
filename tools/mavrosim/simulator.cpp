#include "mavrosim/simulator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace mavrosim {

namespace {

// A request that has not been completed within this gap is dropped as truncated.
constexpr int requestGapMs = 100;
constexpr size_t keptExchanges = 10000;

int64_t monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Takes one confirmation of a counted fault; true when it applies.
bool take(int &count)
{
    if (count == 0) {
        return false;
    }
    if (count > 0) {
        --count;
    }
    return true;
}

std::string osError(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

Simulator::Simulator(Options options)
    : options(std::move(options))
    , adapter(this->options.adapter, this->options.hasSensor ? &this->options.sensor : nullptr)
{
    adapter.setNeverOperate(this->options.faults.neverOperate);
    adapter.setSensorFaults(this->options.faults.sensor);
    adapter.setSensorSilent(this->options.faults.sensorSilent);
}

Simulator::~Simulator()
{
    stop();
}

int64_t Simulator::nowMs() const
{
    return monotonicMs() - startMs;
}

bool Simulator::start(std::string &error)
{
    startMs = monotonicMs();
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = osError("cannot create a pipe");
        stop();
        return false;
    }
    if (!(options.network.enabled ? startNetwork(error) : startTerminal(error))) {
        stop();
        return false;
    }

    if (!options.tracePath.empty()) {
        if (options.tracePath == "-") {
            traceFile = stderr;
        } else {
            traceFile = std::fopen(options.tracePath.c_str(), "a");
            if (!traceFile) {
                error = osError(("cannot write the trace " + options.tracePath).c_str());
                stop();
                return false;
            }
            ownsTraceFile = true;
        }
    }
    thread = std::thread(&Simulator::run, this);
    return true;
}

bool Simulator::startNetwork(std::string &error)
{
    const NetworkOptions &network = options.network;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, network.address.c_str(), &local.sin_addr) != 1) {
        error = "not an IPv4 address: " + network.address;
        return false;
    }
    if (!network.refuseTcp) {
        listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int on = 1;
        setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        local.sin_port = htons(static_cast<uint16_t>(network.tcpPort));
        // A long backlog: connections wait there while another one is being served.
        if (listenFd < 0 ||
            bind(listenFd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
            listen(listenFd, 256) != 0) {
            error = osError(("cannot listen on " + network.address).c_str());
            return false;
        }
        socklen_t size = sizeof local;
        getsockname(listenFd, reinterpret_cast<sockaddr *>(&local), &size);
        tcpPort = ntohs(local.sin_port);
    }
    if (network.discoveryPort != 0) {
        // Broadcasts reach only a socket bound to every address.
        udpFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(static_cast<uint16_t>(network.discoveryPort));
        const int on = 1;
        setsockopt(udpFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (udpFd < 0 || bind(udpFd, reinterpret_cast<sockaddr *>(&any), sizeof any) != 0) {
            error = osError("cannot listen for discovery requests");
            return false;
        }
    }
    return true;
}

bool Simulator::startTerminal(std::string &error)
{
    masterFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd < 0) {
        error = osError("cannot open a pseudo-terminal");
        return false;
    }
    char name[128];
    if (grantpt(masterFd) != 0 || unlockpt(masterFd) != 0 ||
        ptsname_r(masterFd, name, sizeof name) != 0) {
        error = osError("cannot unlock the pseudo-terminal");
        stop();
        return false;
    }
    devicePath = name;
    // Holding the terminal open keeps it alive between the library's opens, so the master side
    // never sees a hang-up, and lets it be raw before anyone else opens it.
    slaveFd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slaveFd < 0) {
        error = osError("cannot open the pseudo-terminal's device");
        stop();
        return false;
    }
    termios line{};
    tcgetattr(slaveFd, &line);
    cfmakeraw(&line);
    tcsetattr(slaveFd, TCSANOW, &line);
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);

    if (!options.linkPath.empty()) {
        struct stat existing;
        if (lstat(options.linkPath.c_str(), &existing) == 0) {
            // A link left by an earlier run may be replaced; anything else stays.
            if (!S_ISLNK(existing.st_mode)) {
                error = options.linkPath + " exists and is not a symbolic link";
                stop();
                return false;
            }
            unlink(options.linkPath.c_str());
        }
        if (symlink(devicePath.c_str(), options.linkPath.c_str()) != 0) {
            error = osError(("cannot link " + options.linkPath).c_str());
            stop();
            return false;
        }
        linkMade = true;
    }
    return true;
}

void Simulator::stop()
{
    if (thread.joinable()) {
        const char wake = 1;
        (void)!write(wakeFds[1], &wake, 1);
        thread.join();
    }
    hangUp();
    for (int &fd : wakeFds) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    if (traceFile && ownsTraceFile) {
        std::fclose(traceFile);
    }
    traceFile = nullptr;
}

void Simulator::hangUp()
{
    if (slaveFd >= 0) {
        close(slaveFd);
        slaveFd = -1;
    }
    if (masterFd >= 0) {
        close(masterFd);
        masterFd = -1;
    }
    for (int *fd : {&listenFd, &udpFd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    removeLink();
}

void Simulator::removeLink()
{
    if (!linkMade) {
        return;
    }
    // Only our own link goes: another simulator may have taken the name since.
    char target[256];
    const ssize_t length = readlink(options.linkPath.c_str(), target, sizeof target - 1);
    if (length >= 0) {
        target[length] = '\0';
        if (devicePath == target) {
            unlink(options.linkPath.c_str());
        }
    }
    linkMade = false;
}

int Simulator::pollTimeoutMs() const
{
    int timeout = assembler.isPartial() ? requestGapMs : -1;
    if (!pendingAnswers.empty()) {
        const int untilDue =
            static_cast<int>(std::max<int64_t>(0, pendingAnswers.front().dueMs - nowMs()));
        timeout = timeout < 0 ? untilDue : std::min(timeout, untilDue);
    }
    return timeout;
}

void Simulator::run()
{
    while (true) {
        // A network adapter serves one connection at a time; the others wait in the backlog.
        pollfd watched[4] = {{wakeFds[0], POLLIN, 0},
                             {masterFd, POLLIN, 0},
                             {masterFd < 0 ? listenFd : -1, POLLIN, 0},
                             {udpFd, POLLIN, 0}};
        const int ready = poll(watched, 4, pollTimeoutMs());
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watched[0].revents) {
            break;
        }
        sendDueAnswers();
        if (watched[3].revents & POLLIN) {
            answerDiscovery();
        }
        if (watched[2].revents & POLLIN) {
            acceptClient();
        }
        if (ready == 0 && assembler.isPartial()) {
            const Bytes partial = assembler.takePartial();
            std::lock_guard<std::mutex> lock(mutex);
            trace(">", partial, "incomplete request dropped");
            continue;
        }
        if (watched[1].revents & POLLIN) {
            if (!readStream()) {
                if (disconnected) {
                    return;
                }
            }
        } else if (watched[1].revents & (POLLHUP | POLLERR)) {
            if (options.network.enabled) {
                closeClient();
            } else {
                sleepMs(10);
            }
        }
    }
}

bool Simulator::readStream()
{
    uint8_t chunk[512];
    const ssize_t got = read(masterFd, chunk, sizeof chunk);
    const auto arrival = std::chrono::steady_clock::now();
    if (got <= 0) {
        if (options.network.enabled && (got == 0 || (errno != EAGAIN && errno != EINTR))) {
            closeClient();
            return false;
        }
        sleepMs(5);
        return true;
    }
    bool direct = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        bytesReceived += static_cast<uint64_t>(got);
        direct = adapter.isDirectMode();
    }
    if (direct) {
        directBytes.insert(directBytes.end(), chunk, chunk + got);
    } else {
        assembler.feed(chunk, static_cast<size_t>(got));
    }
    answerArrived(arrival);
    return !disconnected;
}

void Simulator::answerArrived(std::chrono::steady_clock::time_point arrival)
{
    Request request;
    Bytes dropped;
    for (;;) {
        bool direct = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            direct = adapter.isDirectMode();
        }
        if (direct) {
            const Bytes rest = assembler.takePartial();
            directBytes.insert(directBytes.end(), rest.begin(), rest.end());
            if (!answerDirectFrame()) {
                return;
            }
            continue;
        }
        if (!directBytes.empty()) {
            assembler.feed(directBytes.data(), directBytes.size());
            directBytes.clear();
        }
        const auto outcome = assembler.next(request, dropped);
        if (outcome == RequestAssembler::Outcome::NeedMore) {
            return;
        }
        if (outcome == RequestAssembler::Outcome::Complete) {
            answer(request, arrival);
            if (disconnected) {
                return;
            }
            continue;
        }
        const char *why = outcome == RequestAssembler::Outcome::BadLength ? "length below 2 dropped"
                          : outcome == RequestAssembler::Outcome::BadChannel
                              ? "request on a wrong channel dropped"
                              : "request with a wrong checksum dropped";
        std::lock_guard<std::mutex> lock(mutex);
        trace(">", dropped, why);
    }
}

bool Simulator::answerDirectFrame()
{
    if (directBytes.empty()) {
        return false;
    }
    const size_t length = directBytes[0];
    if (length == 0 && directBytes.size() < 2) {
        return false;
    }
    if (length == 0 && directBytes[1] == 0x56) {
        std::lock_guard<std::mutex> lock(mutex);
        trace(">", Bytes(directBytes.begin(), directBytes.begin() + 2), "direct mode ended");
        directBytes.erase(directBytes.begin(), directBytes.begin() + 2);
        adapter.leaveDirectMode();
        return true;
    }
    if (directBytes.size() < 1 + length) {
        return false;
    }
    const Bytes frame(directBytes.begin(), directBytes.begin() + 1 + static_cast<long>(length));
    directBytes.erase(directBytes.begin(), directBytes.begin() + 1 + static_cast<long>(length));
    {
        std::lock_guard<std::mutex> lock(mutex);
        trace(">", frame, "direct mode");
        trace("<", frame, "direct mode echo");
        bytesSent += frame.size();
    }
    writeAll(frame);
    return true;
}

void Simulator::acceptClient()
{
    const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
        return;
    }
    // Confirmations written byte by byte (paced or split) must not wait for acknowledgements.
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    masterFd = client;
    assembler.takePartial();
    std::lock_guard<std::mutex> lock(mutex);
    trace("!", {}, "connection accepted");
}

void Simulator::closeClient()
{
    if (masterFd >= 0) {
        close(masterFd);
        masterFd = -1;
    }
    assembler.takePartial();
    std::lock_guard<std::mutex> lock(mutex);
    trace("!", {}, "connection closed");
}

void Simulator::answerDiscovery()
{
    uint8_t datagram[64];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t got =
        recvfrom(udpFd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr *>(&from), &size);
    static const uint8_t discovery[4] = {0x00, 0x01, 0x00, 0xF6};
    if (got != sizeof discovery || std::memcmp(datagram, discovery, sizeof discovery) != 0) {
        return;
    }
    answerAddress.assign(reinterpret_cast<uint8_t *>(&from),
                         reinterpret_cast<uint8_t *>(&from) + size);
    int64_t due = nowMs();
    for (size_t length : options.network.answerLengths) {
        Bytes answer(length, 0);
        for (size_t i = 0; i < options.network.mac.size() && 24 + i < length; ++i) {
            answer[24 + i] = options.network.mac[i];
        }
        pendingAnswers.push_back(PendingAnswer{due, std::move(answer)});
        due += 10;
    }
    std::lock_guard<std::mutex> lock(mutex);
    trace("!", Bytes(datagram, datagram + got), "discovery request");
}

void Simulator::sendDueAnswers()
{
    while (!pendingAnswers.empty() && pendingAnswers.front().dueMs <= nowMs()) {
        const Bytes &answer = pendingAnswers.front().datagram;
        sendto(udpFd, answer.data(), answer.size(), 0,
               reinterpret_cast<const sockaddr *>(answerAddress.data()),
               static_cast<socklen_t>(answerAddress.size()));
        pendingAnswers.pop_front();
    }
}

void Simulator::answer(const Request &request, std::chrono::steady_clock::time_point arrival)
{
    if (options.pacedLine) {
        // The request is complete only when the line has carried its last byte.
        inboundLineFreeAt = std::max(inboundLineFreeAt, arrival) +
                            pacedByteTime * static_cast<int64_t>(request.raw.size());
        std::this_thread::sleep_until(inboundLineFreeAt);
    }
    Bytes confirmation;
    bool silent = false;
    int lateMs = 0;
    int gapMs = 0;
    bool hangUpNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++requestCount;
        trace(">", request.raw, describeRequest(request));
        int delayMs = 0;
        confirmation = applyFaults(request, silent, delayMs);
        exchanges.push_back(Exchange{request.raw, silent ? Bytes() : confirmation});
        if (exchanges.size() > keptExchanges) {
            exchanges.pop_front();
        }
        lateMs = options.faults.lateMs + delayMs;
        gapMs = options.faults.splitGapMs;
        hangUpNow = options.faults.disconnectAfter >= 0 &&
                    requestCount >= static_cast<uint64_t>(options.faults.disconnectAfter);
        if (silent) {
            trace("<", {}, "no confirmation");
        }
    }
    if (!silent) {
        if (lateMs > 0) {
            sleepMs(lateMs);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            trace("<", confirmation);
            bytesSent += confirmation.size();
        }
        if (gapMs > 0) {
            for (uint8_t byte : confirmation) {
                writeAll(Bytes{byte});
                sleepMs(gapMs);
            }
        } else if (options.pacedLine) {
            writePaced(confirmation);
        } else {
            writeAll(confirmation);
        }
    }
    if (hangUpNow) {
        // A hang-up discards what the other side has not read yet, so the last confirmation
        // is let through first: the bytes reach the terminal's side a little after the write,
        // so wait for them to show up (unless already taken), then for them to be read.
        // (A TCP close delivers what was sent before it.)
        int waited = 0;
        for (; !options.network.enabled && waited < 200 && pendingForTerminal() == 0; waited += 5) {
            sleepMs(5);
        }
        for (; !options.network.enabled && waited < 1000 && pendingForTerminal() > 0; waited += 5) {
            sleepMs(5);
        }
        std::lock_guard<std::mutex> lock(mutex);
        trace("!", {}, "disconnected");
        // Closing both ends hangs up the library's side of the terminal.
        disconnected = true;
        hangUp();
    }
}

Bytes Simulator::applyFaults(const Request &request, bool &silent, int &delayMs)
{
    Faults &faults = options.faults;
    const bool isParameterCommand = request.command == 0x11 || request.command == 0x12;
    const bool matches =
        (faults.onlyCommand < 0 || faults.onlyCommand == request.command) &&
        (faults.onlyParameter < 0 || (isParameterCommand && !request.payload.empty() &&
                                      request.payload[0] == faults.onlyParameter));
    silent = false;
    if (!matches) {
        const Reply reply = adapter.handle(request, nowMs());
        return frameTelegram(reply.channel, reply.code, reply.payload);
    }
    // A lost or refused request leaves the adapter as it was; a garbled confirmation does not.
    if (take(faults.silent)) {
        silent = true;
        return {};
    }
    const uint8_t confirmationCode = static_cast<uint8_t>(request.command | 0x80);
    if (take(faults.errorChannel)) {
        return frameTelegram(Channel::Error, confirmationCode,
                             {static_cast<uint8_t>(faults.errorChannelCode >> 8),
                              static_cast<uint8_t>(faults.errorChannelCode & 0xFF)});
    }
    Reply reply = adapter.handle(request, nowMs());
    // The adapter has acted on the request; its confirmation is lost on the way back.
    if (take(faults.lostConfirmations)) {
        silent = true;
        return {};
    }
    if (take(faults.delayed)) {
        delayMs = faults.delayedMs;
    }
    if (take(faults.wrongChannel)) {
        reply.channel = Channel::Invalid2;
    } else if (take(faults.wrongCode)) {
        reply.code &= 0x7F;
    } else if (take(faults.shortLength)) {
        // Only the length byte is broken: the rest of the telegram follows as it was.
        Bytes telegram = frameTelegram(reply.channel, reply.code, reply.payload);
        telegram[0] = 0x01;
        return telegram;
    }
    if (reply.payload.size() > faults.cutPayloadTo && take(faults.cutPayload)) {
        reply.payload.resize(faults.cutPayloadTo);
    }
    Bytes telegram = frameTelegram(reply.channel, reply.code, reply.payload);
    if (take(faults.checksumErrors)) {
        telegram[1] ^= 0x01;
    }
    if (take(faults.garbage)) {
        telegram.insert(telegram.begin(), faults.garbageBytes.begin(), faults.garbageBytes.end());
    }
    return telegram;
}

int Simulator::pendingForTerminal() const
{
    int pending = 0;
    if (slaveFd < 0 || ioctl(slaveFd, FIONREAD, &pending) != 0) {
        return 0;
    }
    return pending;
}

void Simulator::writeAll(const Bytes &bytes)
{
    size_t done = 0;
    while (done < bytes.size() && masterFd >= 0) {
        // A client that has left must not raise SIGPIPE in whichever process runs this.
        const ssize_t put =
            options.network.enabled
                ? send(masterFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                : write(masterFd, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        pollfd writable{masterFd, POLLOUT, 0};
        if (poll(&writable, 1, 1000) <= 0) {
            return;
        }
    }
}

void Simulator::writePaced(const Bytes &bytes)
{
    // Absolute times, so that a late wake-up catches up instead of stretching the telegram.
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::this_thread::sleep_until(start + pacedByteTime * static_cast<int64_t>(i + 1));
        writeAll(Bytes{bytes[i]});
    }
}

void Simulator::trace(const char *direction, const Bytes &bytes, const char *note)
{
    if (!traceFile) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(traceFile, "%s.%03d %s", stamp, static_cast<int>(millis), direction);
    for (uint8_t byte : bytes) {
        std::fprintf(traceFile, " %02X", byte);
    }
    if (note) {
        std::fprintf(traceFile, "%s(%s)", bytes.empty() ? " " : "  ", note);
    }
    std::fputc('\n', traceFile);
    std::fflush(traceFile);
}

void Simulator::setFaults(const Faults &faults)
{
    std::lock_guard<std::mutex> lock(mutex);
    options.faults = faults;
    adapter.setNeverOperate(faults.neverOperate);
    adapter.setSensorFaults(faults.sensor);
    adapter.setSensorSilent(faults.sensorSilent);
}

Faults Simulator::getFaults() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return options.faults;
}

void Simulator::injectEvent(uint8_t qualifier, uint16_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    adapter.injectEvent(Event{qualifier, code});
}

std::vector<Exchange> Simulator::getExchanges() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return std::vector<Exchange>(exchanges.begin(), exchanges.end());
}

std::vector<Exchange> Simulator::takeExchanges()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Exchange> taken(std::make_move_iterator(exchanges.begin()),
                                std::make_move_iterator(exchanges.end()));
    exchanges.clear();
    return taken;
}

void Simulator::clearExchanges()
{
    std::lock_guard<std::mutex> lock(mutex);
    exchanges.clear();
}

uint64_t Simulator::getRequestCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return requestCount;
}

uint64_t Simulator::getBytesReceived() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return bytesReceived;
}

uint64_t Simulator::getBytesSent() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return bytesSent;
}

void Simulator::withAdapter(const std::function<void(Adapter &)> &access)
{
    std::lock_guard<std::mutex> lock(mutex);
    access(adapter);
}

} // namespace mavrosim
