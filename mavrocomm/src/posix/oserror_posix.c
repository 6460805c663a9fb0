#define _GNU_SOURCE
#include <errno.h>
#include <string.h>

#include "platform.h"

void mvc_osErrorText(int osError, char *buffer, size_t size)
{
    /* The GNU strerror_r may return a static string instead of filling the buffer. */
    const char *text = strerror_r(osError, buffer, size);
    if (text != buffer) {
        strncpy(buffer, text, size - 1);
        buffer[size - 1] = '\0';
    }
}

int mvc_osIsOutOfMemory(int osError)
{
    return osError == ENOMEM;
}
