#include <string.h>

#include "internal.h"

/* The status reads and waits of the master and of the device side. */

/*
 * Most operations end within a few milliseconds, and a 50 ms pause would make each of them
 * last 50 ms, so a wait starts with short pauses; after that it polls at the slow pace so that
 * a long wait does not flood the adapter. Only the first QUICK_POLLS pauses are the shortest,
 * for the answers that come at once; the others are nine times the line time of the status
 * exchange (its request and confirmation telegrams at 115200 baud, 10 bits a byte), so that
 * the polls of a longer wait take at most a tenth of the serial line.
 */
#define QUICK_POLL_INTERVAL_MS 2
#define QUICK_POLLS 2
#define QUICK_PHASE_MS 50
#define POLL_INTERVAL_MS 50
#define POLL_LINE_SHARE_DIVISOR 10
#define TELEGRAM_HEADER_BYTES 3
#define LINE_BITS_PER_BYTE 10
#define LINE_BITS_PER_S 115200

/* The pause after the polls-th status exchange of a wait, whose confirmation carried received
 * payload bytes, within the wait's first QUICK_PHASE_MS. */
static unsigned quickPollPauseMs(int16_t received, unsigned polls)
{
    if (polls <= QUICK_POLLS) {
        return QUICK_POLL_INTERVAL_MS;
    }
    const unsigned bytes = 2 * TELEGRAM_HEADER_BYTES + (unsigned)received;
    const unsigned pauseBits = (POLL_LINE_SHARE_DIVISOR - 1) * bytes * LINE_BITS_PER_BYTE * 1000;
    const unsigned pauseMs = (pauseBits + LINE_BITS_PER_S - 1) / LINE_BITS_PER_S;
    return pauseMs > QUICK_POLL_INTERVAL_MS ? pauseMs : QUICK_POLL_INTERVAL_MS;
}

int16_t mvc_readStatus(uint16_t link, uint8_t command, uint8_t *buffer, char *errorText)
{
    int16_t received =
        comm_Transact(link, command, NULL, 0, buffer, MVC_STATUS_CAPACITY, MVC_RETRIES, errorText);
    if (received == 0) {
        mvc_setError(errorText, "Zero bytes has been received.");
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    return received;
}

int16_t mvc_waitForStatus(uint16_t link, uint8_t command, int64_t timeoutMs,
                          MvcStatusCondition condition, const void *context, char *errorText)
{
    MvcDeadline deadline = mvc_deadlineIn(timeoutMs);
    MvcDeadline quickPhase = mvc_deadlineIn(QUICK_PHASE_MS);
    unsigned polls = 0;
    for (;;) {
        if (mvc_deadlineExpired(deadline)) {
            return 1;
        }
        uint8_t buffer[MVC_STATUS_CAPACITY];
        int16_t received = mvc_readStatus(link, command, buffer, errorText);
        if (received < 0) {
            return received;
        }
        if (condition(buffer[0], context)) {
            return 0;
        }
        mvc_sleepMs(mvc_deadlineExpired(quickPhase) ? POLL_INTERVAL_MS
                                                    : quickPollPauseMs(received, ++polls));
    }
}

int mvc_statusBitsClear(uint8_t status, const void *context)
{
    return (status & *(const uint8_t *)context) == 0;
}

int mvc_statusBitsSet(uint8_t status, const void *context)
{
    return (status & *(const uint8_t *)context) != 0;
}

int mvc_statusNever(uint8_t status, const void *context)
{
    (void)status;
    (void)context;
    return 0;
}

int16_t mvc_getStatus(uint16_t link, uint8_t command, uint8_t *status, uint8_t *pdBuffer,
                      uint16_t capacity, const char *tooSmallFormat, char *errorText)
{
    uint8_t buffer[MVC_STATUS_CAPACITY];
    int16_t received = mvc_readStatus(link, command, buffer, errorText);
    if (received < 0) {
        return received;
    }
    *status = buffer[0];
    uint16_t length = (uint16_t)(received - 1);
    if (length > capacity) {
        mvc_setError(errorText, tooSmallFormat, capacity, length);
        return MAVROCOMM_ERROR_BUFFER_TOO_SMALL;
    }
    if (length > 0) {
        memcpy(pdBuffer, buffer + 1, length);
    }
    return (int16_t)length;
}
