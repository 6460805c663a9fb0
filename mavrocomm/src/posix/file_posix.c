#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform.h"

int mvc_osAppendToFile(const char *path, const char *text, size_t length)
{
    /* O_APPEND places each write at the end as one piece, also beside other writers. */
    const int file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        return errno;
    }
    int error = 0;
    const ssize_t written = write(file, text, length);
    if (written < 0) {
        error = errno;
    } else if ((size_t)written != length) {
        error = EIO;
    }
    if (close(file) != 0 && error == 0) {
        error = errno;
    }
    return error;
}
