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

static AttemptEnd attempt(const MvcTransport *transport, uint16_t link, uint8_t command,
                          const uint8_t *header, const uint8_t *request, uint16_t requestLength,
                          uint8_t *response, uint16_t responseCapacity, int16_t *result,
                          char *errorText)
{
    *result = transport->send(link, header, 3, errorText);
    if (*result == 0 && requestLength > 0) {
        *result = transport->send(link, request, requestLength, errorText);
    }
    if (*result != 0) {
        return ATTEMPT_RETRY;
    }

    uint8_t confirmation[3];
    *result = transport->receive(link, confirmation, 3, errorText);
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
        /* The announced payload is read away, or it would be taken for the next header. */
        uint8_t unwanted[MVC_MAX_CONFIRMATION_PAYLOAD];
        transport->receive(link, unwanted, length, NULL);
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
        *result = MAVROCOMM_ERROR_PROTOCOL;
        return ATTEMPT_RETRY;
    }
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
    *result = (int16_t)length;
    return ATTEMPT_DONE;
}

int16_t comm_Transact(uint16_t link, uint8_t command, const uint8_t *request,
                      uint16_t requestLength, uint8_t *response, uint16_t responseCapacity,
                      uint8_t retries, char *errorText)
{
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
     * The stream has no sequence numbers: a confirmation that came too late, or the rest of a
     * broken one, would be taken as the answer to the next request and leave the link one
     * confirmation behind for good. So whatever has arrived unasked is discarded before each
     * attempt and after a failed transaction.
     */
    int16_t result = MAVROCOMM_ERROR_NO_ANSWER;
    for (unsigned attemptsLeft = retries + 1u; attemptsLeft > 0; --attemptsLeft) {
        transport->discardInput(link);
        if (attempt(transport, link, command, header, request, requestLength, response,
                    responseCapacity, &result, errorText) == ATTEMPT_DONE) {
            break;
        }
    }
    if (result < 0) {
        transport->discardInput(link);
    }
    return mvc_finish(result, errorText);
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
        if (comm_OpenPort((uint8_t)port, MVC_SEARCH_TIMEOUT_MS, errorText) != 0) {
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
