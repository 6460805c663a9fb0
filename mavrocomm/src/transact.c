#include <string.h>

#include "internal.h"

uint8_t comm_Checksum6(uint8_t channelBits, uint8_t code, const uint8_t *payload, uint16_t length)
{
    uint8_t c = 0x52 ^ (channelBits & MVC_CHANNEL_MASK) ^ code;
    for (uint16_t i = 0; i < length; ++i) {
        c ^= payload[i];
    }
#define BIT(n) ((c >> (n)) & 1u)
    uint8_t sum =
        (uint8_t)(((BIT(7) ^ BIT(5) ^ BIT(3) ^ BIT(1)) << 5) |
                  ((BIT(6) ^ BIT(4) ^ BIT(2) ^ BIT(0)) << 4) | ((BIT(7) ^ BIT(6)) << 3) |
                  ((BIT(5) ^ BIT(4)) << 2) | ((BIT(3) ^ BIT(2)) << 1) | (BIT(1) ^ BIT(0)));
#undef BIT
    return sum;
}

/* The outcome of one attempt: whether another attempt may change it. */
typedef enum AttemptEnd
{
    ATTEMPT_DONE,
    ATTEMPT_RETRY
} AttemptEnd;

/*
 * Requests that must not go out twice: starting an ISDU again starts a second one (or is
 * refused as busy), an event read or a device-side fetch takes the next one, an event or an
 * answer of the device side is sent twice. Their callers decide, from the adapter's status
 * where it can tell, whether the first one took effect.
 */
static int isRepeatable(uint8_t command)
{
    switch (command) {
    case MVC_CMD_ISDU_WRITE_START:
    case MVC_CMD_ISDU_READ_START:
    case MVC_CMD_READ_EVENT:
    case MVC_CMD_DEVICE_GET_OD_REQUEST:
    case MVC_CMD_DEVICE_SEND_EVENT:
    case MVC_CMD_DEVICE_OD_RESPONSE:
        return 0;
    default:
        return 1;
    }
}

static void markUnanswered(MvcLinkSync *sync, uint8_t command)
{
    /* A full record takes no more: its probes wait for answers without sending another. */
    if (sync && sync->count < MVC_UNANSWERED_KEPT) {
        sync->commands[sync->count++] = command;
    }
}

static void markInStep(MvcLinkSync *sync)
{
    if (sync) {
        sync->count = 0;
    }
}

static int isUnanswered(const MvcLinkSync *sync, uint8_t command)
{
    return memchr(sync->commands, command, sync->count) != NULL;
}

/*
 * A whole telegram that checks out with confirmation code code has come: it answers the oldest
 * unanswered request of that command, and those before it will never be answered. 1 when it
 * answered the newest one, which puts the link back in step.
 */
static int settleAnswered(MvcLinkSync *sync, uint8_t code)
{
    for (uint8_t i = 0; i < sync->count; ++i) {
        if ((sync->commands[i] | MVC_CONFIRMATION_BIT) == code) {
            const uint8_t left = (uint8_t)(sync->count - i - 1);
            memmove(sync->commands, sync->commands + i + 1, left);
            sync->count = left;
            return left == 0;
        }
    }
    return 0;
}

/* Reading away an oversized payload waits 100 ms and 0.2 ms a byte (a byte takes 0.087 ms on
 * the adapter's line), not the whole read budget of the port. */
static unsigned readAwayMs(uint16_t length)
{
    return 100u + length / 5u;
}

/* Takes count bytes as they come until the wait is over; 1 when all came. */
static int receiveWithin(const MvcTransport *transport, uint16_t link, uint8_t *buffer,
                         uint16_t count, MvcDeadline deadline)
{
    uint16_t done = 0;
    while (done < count) {
        const int64_t left = mvc_deadlineLeftMs(deadline);
        uint16_t got = 0;
        if (left <= 0 || transport->receiveSome(link, buffer + done, (uint16_t)(count - done),
                                                (unsigned)left, &got, NULL) != 0) {
            return 0;
        }
        done = (uint16_t)(done + got);
    }
    return 1;
}

static AttemptEnd attempt(const MvcTransport *transport, uint16_t link, uint8_t command,
                          const uint8_t *header, const uint8_t *request, uint16_t requestLength,
                          uint8_t *response, uint16_t responseCapacity, int16_t *result,
                          MvcOutcome *outcome, char *errorText)
{
    MvcLinkSync *sync = transport->syncOf(link);
    *result = transport->send(link, header, 3, errorText);
    if (*result == 0 && requestLength > 0) {
        *result = transport->send(link, request, requestLength, errorText);
    }
    if (*result != 0) {
        /* Part of the request may have gone out. */
        if (sync) {
            outcome->delivery = MVC_UNCONFIRMED;
            markUnanswered(sync, command);
        }
        return ATTEMPT_RETRY;
    }
    outcome->delivery = MVC_UNCONFIRMED;
    markUnanswered(sync, command);

    /* The first byte apart: whether anything came back tells whether the adapter had it. */
    uint8_t confirmation[3];
    *result = transport->receive(link, confirmation, 1, errorText);
    if (*result != 0) {
        return ATTEMPT_RETRY;
    }
    outcome->delivery = MVC_GARBLED;
    *result = transport->receive(link, confirmation + 1, 2, errorText);
    if (*result != 0) {
        return ATTEMPT_RETRY;
    }
    const uint8_t channel = confirmation[1] & MVC_CHANNEL_MASK;
    /* The length byte counts the channel and code bytes; less cannot be a telegram. */
    if (confirmation[0] < 2) {
        mvc_setError(errorText, "Wrong MVI telegram response length ('%d', less than 2).",
                     confirmation[0]);
        *result = MAVROCOMM_ERROR_PROTOCOL;
        return ATTEMPT_RETRY;
    }
    const uint16_t length = (uint16_t)(confirmation[0] - 2);

    uint8_t errorPayload[2] = {0, 0};
    uint8_t *payload = response;
    uint16_t capacity = responseCapacity;
    if (channel == MVC_CHANNEL_ERROR) {
        payload = errorPayload;
        capacity = sizeof errorPayload;
    }
    if (length > capacity) {
        /* The announced payload is read away, or it would be taken for the next header; a
         * header of garbage announces bytes that never come, so the wait is short. What was
         * read away in full and checks out was a real confirmation: the link is in step. */
        uint8_t unwanted[MVC_MAX_CONFIRMATION_PAYLOAD];
        if (receiveWithin(transport, link, unwanted, length, mvc_deadlineIn(readAwayMs(length))) &&
            comm_Checksum6(channel, confirmation[2], unwanted, length) ==
                (confirmation[1] & MVC_CHECKSUM_MASK)) {
            markInStep(sync);
        }
        mvc_setError(errorText, "Too small receive buffer size ('%d', but '%d' is needed).",
                     capacity, length);
        *result = MAVROCOMM_ERROR_BUFFER_TOO_SMALL;
        return ATTEMPT_RETRY;
    }
    if (length > 0) {
        *result = transport->receive(link, payload, length, errorText);
        if (*result != 0) {
            return ATTEMPT_RETRY;
        }
    }
    if (comm_Checksum6(channel, confirmation[2], payload, length) !=
        (confirmation[1] & MVC_CHECKSUM_MASK)) {
        mvc_setError(errorText, "MVI telegram response checksum error.");
        /* The telegram came whole, as its length byte framed it: it was this request's. */
        markInStep(sync);
        outcome->delivery = MVC_DAMAGED;
        outcome->length = length;
        *result = MAVROCOMM_ERROR_PROTOCOL;
        return ATTEMPT_RETRY;
    }
    /* A whole telegram that checks out: nothing of this request is left on the way. */
    outcome->delivery = MVC_CONFIRMED;
    markInStep(sync);
    if (channel == MVC_CHANNEL_ERROR) {
        mvc_setError(errorText, "MVI communication error code ('0x%04X').",
                     (unsigned)(errorPayload[0] << 8 | errorPayload[1]));
        *result = MAVROCOMM_ERROR_PROTOCOL;
        return ATTEMPT_DONE;
    }
    if (channel != MVC_CHANNEL_CONFIRMATION) {
        mvc_setError(errorText, "Wrong MVI response communication channel.");
        *result = MAVROCOMM_ERROR_PROTOCOL;
        return ATTEMPT_DONE;
    }
    if (confirmation[2] != (command | MVC_CONFIRMATION_BIT)) {
        mvc_setError(errorText, "MVI command confirmation is absent.");
        *result = MAVROCOMM_ERROR_PROTOCOL;
        return ATTEMPT_DONE;
    }
    outcome->length = length;
    *result = (int16_t)length;
    return ATTEMPT_DONE;
}

/* ---- Back in step after a late or broken confirmation ---- */

/*
 * Requests without effect (reads, and refusals at worst): the first whose command has nothing
 * unanswered is sent, so that its answer cannot be taken for one still on its way.
 */
typedef struct Probe
{
    uint8_t command;
    uint8_t payloadLength;
    uint8_t payload[3];
} Probe;

static const Probe probes[] = {{MVC_CMD_MASTER_STATUS, 0, {0}},
                               {MVC_CMD_DEVICE_STATUS, 0, {0}},
                               {MVC_CMD_ISDU_READ_RESULT, 0, {0}},
                               {MVC_CMD_ISDU_WRITE_RESULT, 0, {0}},
                               {MVC_CMD_DEVICE_GET_ISDU_VALUE, 3, {0, 0, 0}},
                               {MVC_CMD_READ_PARAMETER, 1, {MVC_PARAM_IDENTIFICATION}}};

/* Whether the bytes (whole, available) start with a telegram that checks out. */
static int isTelegram(const uint8_t *bytes)
{
    const uint8_t length = bytes[0];
    const uint8_t channel = bytes[1] & MVC_CHANNEL_MASK;
    if ((channel == MVC_CHANNEL_ERROR && length != 4) ||
        (channel != MVC_CHANNEL_ERROR && channel != MVC_CHANNEL_CONFIRMATION)) {
        return 0;
    }
    return comm_Checksum6(channel, bytes[2], bytes + 3, (uint16_t)(length - 2)) ==
           (bytes[1] & MVC_CHECKSUM_MASK);
}

/*
 * Reads until the probe, the newest unanswered request, has been answered: every telegram
 * that comes settles the requests up to the one it answers, and whatever comes besides (the
 * rest of a broken confirmation, garbage) is discarded. 1 when that happened before the
 * deadline.
 */
static int awaitProbeAnswer(const MvcTransport *transport, uint16_t link, MvcLinkSync *sync,
                            MvcDeadline deadline)
{
    /* A telegram has at most 256 bytes; twice that is kept while looking. */
    uint8_t window[512];
    uint16_t filled = 0;
    uint16_t settledEnd = 0; /* telegrams come one after the other, never overlapping */
    for (;;) {
        const int64_t left = mvc_deadlineLeftMs(deadline);
        uint16_t got = 0;
        if (left <= 0 ||
            transport->receiveSome(link, window + filled, (uint16_t)(sizeof window - filled),
                                   (unsigned)left, &got, NULL) != 0) {
            return 0;
        }
        const uint16_t before = filled;
        filled = (uint16_t)(filled + got);
        /* Each start is judged once, when its telegram has become whole. */
        for (uint16_t start = settledEnd; start < filled; ++start) {
            const unsigned end = start + window[start] + 1u;
            if (window[start] >= 2 && end > before && end <= filled && isTelegram(window + start) &&
                isUnanswered(sync, window[start + 2] & 0x7F)) {
                if (settleAnswered(sync, window[start + 2])) {
                    return 1;
                }
                settledEnd = (uint16_t)end;
                start = (uint16_t)(end - 1);
            }
        }
        if (filled > sizeof window / 2) {
            const uint16_t drop = (uint16_t)(filled - sizeof window / 2);
            memmove(window, window + drop, (size_t)(filled - drop));
            filled = (uint16_t)(filled - drop);
            settledEnd = settledEnd > drop ? (uint16_t)(settledEnd - drop) : 0;
        }
    }
}

/*
 * The stream has no sequence numbers, but the adapter answers in order: once the answer to the
 * newest request has come, whatever was on its way before it has been read. So a probe goes
 * out, and everything up to its confirmation is read and discarded. (With as many unanswered
 * as are kept, no probe goes out: the answers still on their way have to do.)
 */
static int16_t resynchronise(const MvcTransport *transport, uint16_t link, MvcLinkSync *sync,
                             char *errorText)
{
    const Probe *probe = NULL;
    for (size_t i = 0; i < sizeof probes / sizeof probes[0] && !probe; ++i) {
        if (!isUnanswered(sync, probes[i].command)) {
            probe = &probes[i];
        }
    }
    const MvcDeadline deadline = mvc_deadlineIn(transport->answerWaitMs(link));
    if (!probe) {
        /* Every probe has gone unanswered (their answers, if any, came broken): what comes
         * within an answer's wait is discarded, and the requests are taken as lost. */
        uint8_t unwanted;
        while (receiveWithin(transport, link, &unwanted, 1, deadline)) {
        }
        markInStep(sync);
        return MAVROCOMM_OK;
    }
    if (sync->count < MVC_UNANSWERED_KEPT) {
        const uint8_t header[3] = {
            (uint8_t)(probe->payloadLength + 2),
            (uint8_t)(MVC_CHANNEL_CONFIRMATION |
                      comm_Checksum6(MVC_CHANNEL_CONFIRMATION, probe->command, probe->payload,
                                     probe->payloadLength)),
            probe->command};
        markUnanswered(sync, probe->command);
        int16_t result = transport->send(link, header, 3, errorText);
        if (result == 0 && probe->payloadLength > 0) {
            result = transport->send(link, probe->payload, probe->payloadLength, errorText);
        }
        if (result != 0) {
            return result;
        }
    }
    if (!awaitProbeAnswer(transport, link, sync, deadline)) {
        return transport->noAnswer(link, errorText);
    }
    return MAVROCOMM_OK;
}

int16_t mvc_transact(uint16_t link, uint8_t command, const uint8_t *request, uint16_t requestLength,
                     uint8_t *response, uint16_t responseCapacity, uint8_t retries,
                     MvcOutcome *outcome, char *errorText)
{
    MvcOutcome ignored;
    if (!outcome) {
        outcome = &ignored;
    }
    outcome->delivery = MVC_NOT_SENT;
    outcome->length = 0;
    /* The length byte carries payload + 2, so 253 payload bytes are the most it can tell. */
    if (requestLength > MVC_MAX_REQUEST_PAYLOAD) {
        mvc_setError(errorText,
                     "MVI communication send data size is too big ('%d', more than %d bytes).",
                     requestLength, MVC_MAX_REQUEST_PAYLOAD);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    const uint8_t header[3] = {
        (uint8_t)(requestLength + 2),
        (uint8_t)(MVC_CHANNEL_CONFIRMATION |
                  comm_Checksum6(MVC_CHANNEL_CONFIRMATION, command, request, requestLength)),
        command};
    const MvcTransport *transport = mvc_transportFor(link);

    /*
     * Whatever has arrived unasked is discarded before each attempt. A confirmation that is
     * still on its way when a request has failed is not: the next attempt, or the next
     * request, first brings the link back in step.
     */
    int16_t result = MAVROCOMM_ERROR_NO_ANSWER;
    for (unsigned attemptsLeft = retries + 1u; attemptsLeft > 0; --attemptsLeft) {
        transport->discardInput(link);
        MvcLinkSync *sync = transport->syncOf(link);
        if (sync && sync->count != 0) {
            result = resynchronise(transport, link, sync, errorText);
            if (result < 0) {
                continue;
            }
        }
        if (attempt(transport, link, command, header, request, requestLength, response,
                    responseCapacity, &result, outcome, errorText) == ATTEMPT_DONE) {
            break;
        }
        if (!isRepeatable(command) && outcome->delivery != MVC_NOT_SENT) {
            break;
        }
    }
    return mvc_finish(result, errorText);
}

int16_t comm_Transact(uint16_t link, uint8_t command, const uint8_t *request,
                      uint16_t requestLength, uint8_t *response, uint16_t responseCapacity,
                      uint8_t retries, char *errorText)
{
    return mvc_transact(link, command, request, requestLength, response, responseCapacity, retries,
                        NULL, errorText);
}

int16_t comm_WriteParameter(uint16_t link, uint8_t id, const uint8_t *value, uint16_t valueLength,
                            char *errorText)
{
    if (valueLength > MVC_MAX_PARAMETER_LENGTH) {
        mvc_setError(errorText,
                     "MVI communication send data size is too big ('%d', more than %d bytes).",
                     valueLength, MVC_MAX_PARAMETER_LENGTH);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    uint8_t payload[1 + MVC_MAX_PARAMETER_LENGTH];
    payload[0] = id;
    if (valueLength > 0) {
        memcpy(payload + 1, value, valueLength);
    }
    return comm_Transact(link, MVC_CMD_WRITE_PARAMETER, payload, (uint16_t)(1 + valueLength), NULL,
                         0, MVC_RETRIES, errorText);
}

int16_t mvc_writeByteParameter(uint16_t link, uint8_t id, uint8_t value, char *errorText)
{
    return comm_WriteParameter(link, id, &value, 1, errorText);
}

int16_t mvc_connectPort(uint8_t firstPort, uint8_t lastPort, uint8_t mode, int announceHost,
                        char *errorText)
{
    int16_t port = comm_FindInterface(firstPort, lastPort, errorText);
    if (port < 0) {
        return port;
    }
    int16_t result = comm_OpenPort((uint8_t)port, MVC_WORKING_TIMEOUT_MS, errorText);
    if (result < 0) {
        return result;
    }
    if (announceHost) {
        mvc_writeByteParameter((uint16_t)port, MVC_PARAM_HOST_LINK_STATE, 5, errorText);
    }
    result = mvc_writeByteParameter((uint16_t)port, MVC_PARAM_INTERFACE_MODE, mode, errorText);
    if (result < 0) {
        /* Open, but no caller will hold its link: a later open of the port frees it. */
        mvc_leavePortOpen((uint8_t)port);
        return result;
    }
    return mvc_finish(port, errorText);
}

int16_t mvc_readParameter(uint16_t link, uint8_t id, uint8_t *value, uint16_t capacity,
                          char *errorText)
{
    return comm_Transact(link, MVC_CMD_READ_PARAMETER, &id, 1, value, capacity, MVC_RETRIES,
                         errorText);
}

int16_t mvc_readNumber(uint16_t link, uint8_t id, const char *name, uint16_t width, uint32_t *value,
                       char *errorText)
{
    uint8_t buffer[MVC_MAX_PARAMETER_LENGTH];
    int16_t received = mvc_readParameter(link, id, buffer, sizeof buffer, errorText);
    if (received < 0) {
        return received;
    }
    if (received != width) {
        mvc_setWrongLength(errorText, name, received, width);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    uint32_t number = 0;
    for (uint16_t i = 0; i < width; ++i) {
        number = number << 8 | buffer[i];
    }
    *value = number;
    return MAVROCOMM_OK;
}

int16_t mvc_writeNamedParameter(uint16_t link, uint8_t id, const char *name, const uint8_t *value,
                                uint16_t valueLength, char *errorText)
{
    int16_t result = comm_WriteParameter(link, id, value, valueLength, errorText);
    if (result < 0 && errorText) {
        char message[MAVROCOMM_ERROR_TEXT_SIZE];
        memcpy(message, errorText, sizeof message);
        mvc_setError(errorText, "%s: %s ", name, message);
    }
    return result;
}

int16_t mvc_writeNamedNumber(uint16_t link, uint8_t id, const char *name, uint32_t value,
                             uint16_t width, char *errorText)
{
    uint8_t bytes[4];
    for (uint16_t i = 0; i < width; ++i) {
        bytes[i] = (uint8_t)(value >> (8 * (width - 1 - i)));
    }
    return mvc_writeNamedParameter(link, id, name, bytes, width, errorText);
}

int16_t comm_FindInterface(uint8_t firstPort, uint8_t lastPort, char *errorText)
{
    static const uint8_t interfaceMode = MVC_PARAM_INTERFACE_MODE;
    for (unsigned port = firstPort; port <= lastPort; ++port) {
        /* A live link of this process is no stale handle: its port is passed over. */
        if (port > MAVROCOMM_MAX_COM_PORT || mvc_portHoldsLink((uint8_t)port) ||
            comm_OpenPort((uint8_t)port, MVC_SEARCH_TIMEOUT_MS, errorText) != 0) {
            continue;
        }
        uint8_t mode;
        int16_t answer = comm_Transact((uint16_t)port, MVC_CMD_READ_PARAMETER, &interfaceMode, 1,
                                       &mode, 1, 1, errorText);
        int16_t closed = comm_ClosePort((uint8_t)port, errorText);
        if (answer >= 0 && closed == 0) {
            return (int16_t)port;
        }
    }
    mvc_setError(errorText, "MVI hasn't been found inside [COM%d..COM%d].", firstPort, lastPort);
    return MAVROCOMM_ERROR_NOT_FOUND;
}
