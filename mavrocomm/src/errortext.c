/*
 * Formats messages into the caller's fixed-size error buffer, which may be null, and clears that
 * buffer when a call ends in success.
 */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "internal.h"
#include "platform.h"

static void formatInto(char *errorText, const char *format, va_list arguments)
{
    /* vsnprintf cuts the message to 255 characters and terminates it. */
    vsnprintf(errorText, MAVROCOMM_ERROR_TEXT_SIZE, format, arguments);
}

void mvc_setError(char *errorText, const char *format, ...)
{
    if (!errorText) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    formatInto(errorText, format, arguments);
    va_end(arguments);
}

void mvc_setOsError(char *errorText, int osError, const char *format, ...)
{
    if (!errorText) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    formatInto(errorText, format, arguments);
    va_end(arguments);
    /* Without an error number the message stands alone, with no reason in brackets. */
    if (osError == 0) {
        return;
    }
    char reason[128];
    mvc_osErrorText(osError, reason, sizeof reason);
    /* The text is already terminated within the buffer, so at least one byte is left; a reason
       that does not fit is cut. */
    size_t used = strlen(errorText);
    snprintf(errorText + used, MAVROCOMM_ERROR_TEXT_SIZE - used, " (%s)", reason);
}

int16_t mvc_finish(int16_t result, char *errorText)
{
    /* Positive results such as lengths count as success too; a negative one keeps its message. */
    if (result >= 0 && errorText) {
        errorText[0] = '\0';
    }
    return result;
}

void mvc_setWrongLength(char *errorText, const char *name, int received, int width)
{
    mvc_setError(errorText,
                 "Wrong data length read from mavroInterface of %s mavroParamter - %d bytes "
                 "(should be %d).",
                 name, received, width);
}
