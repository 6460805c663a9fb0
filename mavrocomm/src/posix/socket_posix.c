#define _DEFAULT_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform.h"

/* Sockets on POSIX: IPv4 UDP broadcast, TCP clients, the interface list. */

static int lastError(void)
{
    return errno != 0 ? errno : EIO;
}

int mvc_osParseIPv4(const char *text, uint32_t *address)
{
    struct in_addr parsed;
    if (inet_pton(AF_INET, text, &parsed) != 1) {
        return EINVAL;
    }
    *address = parsed.s_addr;
    return 0;
}

static struct sockaddr_in socketAddress(uint32_t address, uint16_t port)
{
    struct sockaddr_in result;
    memset(&result, 0, sizeof result);
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address;
    result.sin_port = htons(port);
    return result;
}

int mvc_osSocketOpen(MvcSocketKind kind, MvcSocket *handle)
{
    int fd = socket(AF_INET, (kind == MVC_SOCKET_UDP ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return lastError();
    }
    /* A telegram goes out as a header and a payload: without this the payload would wait
     * for the peer's delayed acknowledgement of the header (some 40 ms). */
    int on = 1;
    if (kind == MVC_SOCKET_TCP && setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        int error = lastError();
        close(fd);
        return error;
    }
    *handle = fd;
    return 0;
}

int mvc_osSocketBind(MvcSocket handle, uint32_t address)
{
    struct sockaddr_in local = socketAddress(address, 0);
    return bind((int)handle, (struct sockaddr *)&local, sizeof local) != 0 ? lastError() : 0;
}

int mvc_osSocketEnableBroadcast(MvcSocket handle)
{
    int on = 1;
    return setsockopt((int)handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ? lastError() : 0;
}

int mvc_osSocketSetTimeouts(MvcSocket handle, unsigned timeoutMs)
{
    /* A zero time-out would mean "wait for ever" to the socket. */
    if (timeoutMs == 0) {
        timeoutMs = 1;
    }
    struct timeval wait = {(time_t)(timeoutMs / 1000), (suseconds_t)(timeoutMs % 1000) * 1000};
    if (setsockopt((int)handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0 ||
        setsockopt((int)handle, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0) {
        return lastError();
    }
    return 0;
}

int mvc_osUdpSendBroadcast(MvcSocket handle, uint16_t port, const uint8_t *data, size_t count)
{
    struct sockaddr_in target = socketAddress(htonl(INADDR_BROADCAST), port);
    ssize_t sent =
        sendto((int)handle, data, count, MSG_NOSIGNAL, (struct sockaddr *)&target, sizeof target);
    if (sent < 0) {
        return lastError();
    }
    return (size_t)sent == count ? 0 : EMSGSIZE;
}

int mvc_osUdpReceive(MvcSocket handle, uint8_t *buffer, size_t capacity, unsigned waitMs,
                     size_t *received, char *sender, size_t senderSize)
{
    struct pollfd watched = {(int)handle, POLLIN, 0};
    int ready;
    do {
        ready = poll(&watched, 1, (int)waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        return lastError();
    }
    if (ready == 0) {
        return ETIMEDOUT;
    }
    struct sockaddr_in from;
    socklen_t fromSize = sizeof from;
    ssize_t got =
        recvfrom((int)handle, buffer, capacity, MSG_DONTWAIT, (struct sockaddr *)&from, &fromSize);
    if (got < 0) {
        return errno == EAGAIN ? ETIMEDOUT : lastError();
    }
    *received = (size_t)got;
    if (!inet_ntop(AF_INET, &from.sin_addr, sender, (socklen_t)senderSize)) {
        return lastError();
    }
    return 0;
}

int mvc_osTcpConnect(MvcSocket handle, uint32_t address, uint16_t port, unsigned timeoutMs)
{
    int fd = (int)handle;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return lastError();
    }
    struct sockaddr_in peer = socketAddress(address, port);
    int error = 0;
    if (connect(fd, (struct sockaddr *)&peer, sizeof peer) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            struct pollfd watched = {fd, POLLOUT, 0};
            int ready;
            do {
                ready = poll(&watched, 1, (int)(timeoutMs == 0 ? 1 : timeoutMs));
            } while (ready < 0 && errno == EINTR);
            socklen_t size = sizeof error;
            if (ready < 0) {
                error = lastError();
            } else if (ready == 0) {
                error = ETIMEDOUT;
            } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                error = lastError();
            }
        }
    }
    if (error == 0 && fcntl(fd, F_SETFL, flags) != 0) {
        error = lastError();
    }
    return error;
}

/* Waits for events on fd until end (monotonic ms); 1 when ready, 0 when the time ran out. */
static int waitUntil(int fd, short events, int64_t end, int *error)
{
    for (;;) {
        int64_t left = end - mvc_osClockMs();
        struct pollfd watched = {fd, events, 0};
        int ready = poll(&watched, 1, left > 0 ? (int)left : 0);
        if (ready >= 0) {
            return ready;
        }
        if (errno != EINTR) {
            *error = lastError();
            return -1;
        }
    }
}

int mvc_osSocketSend(MvcSocket handle, const uint8_t *data, size_t count, unsigned waitMs,
                     size_t *sent)
{
    const int64_t end = mvc_osClockMs() + waitMs;
    size_t done = 0;
    *sent = 0;
    while (done < count) {
        /* A peer that has gone must give an error, not SIGPIPE. */
        ssize_t put = send((int)handle, data + done, count - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put >= 0) {
            done += (size_t)put;
            *sent = done;
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return lastError();
        }
        int error = 0;
        int ready = waitUntil((int)handle, POLLOUT, end, &error);
        if (ready < 0) {
            return error;
        }
        if (ready == 0) {
            /* The time ran out: report what went. */
            return 0;
        }
    }
    return 0;
}

int mvc_osSocketReceive(MvcSocket handle, uint8_t *buffer, size_t capacity, unsigned waitMs,
                        size_t *received)
{
    const int64_t end = mvc_osClockMs() + waitMs;
    *received = 0;
    for (;;) {
        ssize_t got = recv((int)handle, buffer, capacity, MSG_DONTWAIT);
        if (got > 0) {
            *received = (size_t)got;
            return 0;
        }
        if (got == 0) {
            return ENOTCONN;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return lastError();
        }
        int error = 0;
        int ready = waitUntil((int)handle, POLLIN, end, &error);
        if (ready < 0) {
            return error;
        }
        if (ready == 0) {
            return 0;
        }
    }
}

void mvc_osSocketDiscardInput(MvcSocket handle)
{
    uint8_t unwanted[256];
    while (recv((int)handle, unwanted, sizeof unwanted, MSG_DONTWAIT) > 0) {
    }
}

int mvc_osSocketShutdownSending(MvcSocket handle)
{
    return shutdown((int)handle, SHUT_WR) != 0 ? lastError() : 0;
}

int mvc_osSocketClose(MvcSocket handle)
{
    return close((int)handle) != 0 ? lastError() : 0;
}

int mvc_osIPv4Interfaces(MvcInterface *interfaces, size_t capacity, size_t *count)
{
    struct ifaddrs *list = NULL;
    *count = 0;
    if (getifaddrs(&list) != 0) {
        return lastError();
    }
    for (struct ifaddrs *entry = list; entry && *count < capacity; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        MvcInterface *interface = &interfaces[*count];
        const struct sockaddr_in *address = (const struct sockaddr_in *)entry->ifa_addr;
        if (!inet_ntop(AF_INET, &address->sin_addr, interface->address,
                       sizeof interface->address)) {
            continue;
        }
        interface->isUp = (entry->ifa_flags & IFF_UP) != 0;
        interface->isLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        ++*count;
    }
    freeifaddrs(list);
    return 0;
}
