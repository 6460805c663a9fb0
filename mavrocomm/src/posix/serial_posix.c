#define _DEFAULT_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform.h"

/*
 * Serial ports on POSIX terminal devices. The descriptor stays non-blocking: every transfer
 * waits with poll() so that the time-out model below holds whatever the driver does.
 */

static int64_t clockMs(void)
{
    return mvc_osClockMs();
}

int mvc_osSerialOpen(const char *devicePath, MvcSerialHandle *handle)
{
    /* O_NONBLOCK keeps the open from waiting for a carrier before CLOCAL is set. */
    int fd = open(devicePath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    /* TIOCEXCL does not stop root; the advisory lock does, also within one process. */
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno == EWOULDBLOCK ? EBUSY : errno;
        close(fd);
        return error;
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
        int error = errno;
        close(fd);
        return error;
    }
    *handle = fd;
    return 0;
}

int mvc_osSerialSetLine(MvcSerialHandle handle)
{
    int fd = (int)handle;
    struct termios line;
    if (tcgetattr(fd, &line) != 0) {
        return errno;
    }
    cfmakeraw(&line);
    line.c_cflag &= ~(tcflag_t)(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~(tcflag_t)(INPCK | IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    if (cfsetispeed(&line, B115200) != 0 || cfsetospeed(&line, B115200) != 0) {
        return errno;
    }
    if (tcsetattr(fd, TCSANOW, &line) != 0) {
        return errno;
    }
    /* A pseudo-terminal has no modem lines and answers ENOTTY. */
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(fd, TIOCMBIC, &lines) != 0 && errno != ENOTTY) {
        return errno;
    }
    return 0;
}

int mvc_osSerialPurge(MvcSerialHandle handle)
{
    int fd = (int)handle;
    if (tcflush(fd, TCIFLUSH) != 0 || tcflush(fd, TCOFLUSH) != 0) {
        return errno;
    }
    return 0;
}

int mvc_osSerialDiscardInput(MvcSerialHandle handle)
{
    return tcflush((int)handle, TCIFLUSH) != 0 ? errno : 0;
}

/* Waits for events on fd for at most waitMs; 1 when ready, 0 on time-out, -1 on error. */
static int waitFor(int fd, short events, int64_t waitMs)
{
    struct pollfd watched = {fd, events, 0};
    int ready;
    do {
        ready = poll(&watched, 1, (int)waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        return -1;
    }
    return ready;
}

int mvc_osSerialRead(MvcSerialHandle handle, uint8_t *buffer, size_t count, unsigned timeoutMs,
                     size_t *transferred)
{
    int fd = (int)handle;
    const int64_t start = clockMs();
    const int64_t end = start + (int64_t)(timeoutMs / 5) * (int64_t)count + 4 * (int64_t)timeoutMs;
    int64_t lastByte = -1;
    size_t done = 0;
    *transferred = 0;
    while (done < count) {
        int64_t now = clockMs();
        int64_t wait = end - now;
        /* The gap between two bytes counts only once the first byte has arrived. */
        if (lastByte >= 0 && lastByte + timeoutMs - now < wait) {
            wait = lastByte + timeoutMs - now;
        }
        if (wait <= 0) {
            break;
        }
        int ready = waitFor(fd, POLLIN, wait);
        if (ready < 0) {
            return errno;
        }
        if (ready == 0) {
            continue;
        }
        ssize_t got = read(fd, buffer + done, count - done);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            /* The other end hung up: nothing more will come. */
            return EIO;
        }
        done += (size_t)got;
        *transferred = done;
        lastByte = clockMs();
    }
    return 0;
}

int mvc_osSerialReadSome(MvcSerialHandle handle, uint8_t *buffer, size_t capacity, unsigned waitMs,
                         size_t *transferred)
{
    int fd = (int)handle;
    const int64_t end = clockMs() + waitMs;
    *transferred = 0;
    for (;;) {
        const int64_t wait = end - clockMs();
        int ready = waitFor(fd, POLLIN, wait > 0 ? wait : 0);
        if (ready < 0) {
            return errno;
        }
        if (ready == 0) {
            return 0;
        }
        ssize_t got = read(fd, buffer, capacity);
        if (got > 0) {
            *transferred = (size_t)got;
            return 0;
        }
        if (got == 0) {
            return EIO;
        }
        if (errno != EAGAIN && errno != EINTR) {
            return errno;
        }
        if (wait <= 0) {
            return 0;
        }
    }
}

int mvc_osSerialWrite(MvcSerialHandle handle, const uint8_t *buffer, size_t count,
                      unsigned timeoutMs, size_t *transferred)
{
    int fd = (int)handle;
    const int64_t end = clockMs() + (int64_t)(timeoutMs / 5) * (int64_t)count + timeoutMs;
    size_t done = 0;
    *transferred = 0;
    while (done < count) {
        int64_t wait = end - clockMs();
        if (wait <= 0) {
            break;
        }
        int ready = waitFor(fd, POLLOUT, wait);
        if (ready < 0) {
            return errno;
        }
        if (ready == 0) {
            continue;
        }
        ssize_t put = write(fd, buffer + done, count - done);
        if (put < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += (size_t)put;
        *transferred = done;
    }
    return 0;
}

int mvc_osSerialClose(MvcSerialHandle handle)
{
    int fd = (int)handle;
    /* Exclusive mode outlives this descriptor while another one (a simulator's) is open. */
    ioctl(fd, TIOCNXCL);
    if (close(fd) != 0) {
        return errno;
    }
    return 0;
}
