#include <stdio.h>
#include <string.h>

#include "internal.h"

/* Upper limit for both cycle times in mst_SetConfig. The limit itself is accepted, 1329 is
   refused. */
#define MAX_CYCLE_TIME 1328
/* The largest value that fits the three bytes in which the device ID is written. */
#define MAX_DEVICE_ID 0xFFFFFFu
#define MAX_SERIAL_LENGTH 16

/* The limits ending in _S are seconds: they are multiplied by 1000 for the wait and printed
   unchanged in the timeout messages. */
#define OPERATING_MODE_WAIT_S 10
#define OPERATING_MODE_ZERO_PAUSE_MS 500
#define PD_WAIT_S 2
#define ISDU_WAIT_S 5
#define EVENT_WAIT_S 1

#define MASTER_COMMAND_PD_OUT_OPERATE 0x98
#define MASTER_COMMAND_DEVICE_OPERATE 0x99

static int16_t readStatus(uint16_t link, uint8_t *buffer, char *errorText)
{
    return mvc_readStatus(link, MVC_CMD_MASTER_STATUS, buffer, errorText);
}

/* Binds the shared wait to the master status command. Callers tell three outcomes apart: a
   negative code is a failure, 1 means the time ran out, and otherwise the condition was met. */
static int16_t waitForStatus(uint16_t link, int64_t timeoutMs, MvcStatusCondition condition,
                             const void *context, char *errorText)
{
    return mvc_waitForStatus(link, MVC_CMD_MASTER_STATUS, timeoutMs, condition, context, errorText);
}

int16_t mst_GetVersion(uint16_t *major, uint16_t *minor)
{
    *major = MAVROCOMM_VERSION_MAJOR;
    *minor = MAVROCOMM_VERSION_MINOR;
    return MAVROCOMM_OK;
}

/* Serial counterpart of mst_EthernetConnect, which hands the same interface mode to the TCP
   connect helper. */
int16_t mst_Connect(uint8_t firstPort, uint8_t lastPort, char *errorText)
{
    return mvc_connectPort(firstPort, lastPort, MVC_INTERFACE_MODE_MASTER, 1, errorText);
}

/* The value is read into a local first, so *gadgetId keeps its old content when the read fails. */
int16_t mst_GetGadgetID(uint16_t link, uint8_t *gadgetId, char *errorText)
{
    uint32_t value = 0;
    int16_t result = mvc_readNumber(link, MVC_PARAM_GADGET_ID, "gadget ID", 1, &value, errorText);
    if (result < 0) {
        return result;
    }
    *gadgetId = (uint8_t)value;
    return MAVROCOMM_OK;
}

int16_t mst_GetConfig(uint16_t link, MstConfig *config, char *errorText)
{
    uint32_t value = 0;
    int16_t result;
#define READ_FIELD(id, name, width, assignment)                                                    \
    result = mvc_readNumber(link, id, name, width, &value, errorText);                             \
    if (result < 0) {                                                                              \
        return result;                                                                             \
    }                                                                                              \
    assignment

    READ_FIELD(MVC_PARAM_STACK_VERSION, "master mavroStack version", 2,
               config->stackVersion = (uint16_t)value;);
    READ_FIELD(MVC_PARAM_CYCLE_TIME, "config cycle time operate", 2,
               config->cycleTimeOperate = (uint16_t)value;);
    READ_FIELD(MVC_PARAM_REST_OF_CYCLE_TIME, "config rest of cycle time operate", 2,
               config->restOfCycleTimeOperate = (uint16_t)value;);
    READ_FIELD(MVC_PARAM_REVISION_ID, "config revision ID", 1,
               config->revisionId = (MstRevisionId)value;);
    READ_FIELD(MVC_PARAM_INSPECTION_LEVEL, "inspection level", 1,
               config->inspectionLevel = (MstInspectionLevel)value;);
    READ_FIELD(MVC_PARAM_VENDOR_ID, "config device vendor ID", 2,
               config->vendorId = (uint16_t)value;);
    READ_FIELD(MVC_PARAM_DEVICE_ID, "config device ID", 3, config->deviceId = value;);
    READ_FIELD(MVC_PARAM_FUNCTION_ID, "config device function ID", 2,
               config->functionId = (uint16_t)value;);

    /* The serial number: a length byte, then the characters. */
    uint8_t serial[1 + MAX_SERIAL_LENGTH] = {0};
    result = mvc_readParameter(link, MVC_PARAM_SERIAL_NUMBER, serial, sizeof serial, errorText);
    if (result < 0) {
        return result;
    }
    if (serial[0] > MAX_SERIAL_LENGTH) {
        mvc_setError(errorText, "Config device serial number length is greater than its maximum %d",
                     MAX_SERIAL_LENGTH);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    /* The length byte must tell the characters that came, or they would be made up. */
    if (result != 1 + serial[0]) {
        mvc_setWrongLength(errorText, "config device serial number", result, 1 + serial[0]);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    memcpy(config->serialNumber, serial + 1, serial[0]);
    config->serialNumber[serial[0]] = '\0';
    config->serialNumberLength = serial[0];

    READ_FIELD(MVC_PARAM_REAL_BAUDRATE, "real sdci communication baudrate", 1,
               config->realBaudrate = (MstBaudrate)value;);
    READ_FIELD(MVC_PARAM_DS_ACTIVATION_STATE, "DS activation state", 1,
               config->dsActivationState = (MstDsActivationState)value;);
    READ_FIELD(MVC_PARAM_DS_UPLOAD_ENABLE, "DS upload enable flag", 1,
               config->dsUploadEnable = value != 0;);
    READ_FIELD(MVC_PARAM_DS_DOWNLOAD_ENABLE, "DS download enable flag", 1,
               config->dsDownloadEnable = value != 0;);
#undef READ_FIELD
    return MAVROCOMM_OK;
}

/* Checks and writes alternate, so a refused value or a failed write midway leaves the earlier
   parameters already written. The stack version and the real baudrate are filled in by
   mst_GetConfig but not written here. */
int16_t mst_SetConfig(uint16_t link, const MstConfig *config, char *errorText)
{
    int16_t result;
/* Returns from the enclosing function when the write fails, so the order of uses below is also the
   order in which parameters reach the device. */
#define WRITE_FIELD(id, name, value, width)                                                        \
    result = mvc_writeNamedNumber(link, id, name, value, width, errorText);                        \
    if (result < 0) {                                                                              \
        return result;                                                                             \
    }

    if (config->cycleTimeOperate > MAX_CYCLE_TIME) {
        mvc_setError(errorText, "Config cycle time operate is greater than its maximum %d",
                     MAX_CYCLE_TIME);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    WRITE_FIELD(MVC_PARAM_CYCLE_TIME, "Config cycle time operate", config->cycleTimeOperate, 2);
    if (config->restOfCycleTimeOperate > MAX_CYCLE_TIME) {
        mvc_setError(errorText, "Config rest of cycle time operate is greater than its maximum %d",
                     MAX_CYCLE_TIME);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    WRITE_FIELD(MVC_PARAM_REST_OF_CYCLE_TIME, "Config rest of cycle time operate",
                config->restOfCycleTimeOperate, 2);
    WRITE_FIELD(MVC_PARAM_REVISION_ID, "Config revision ID", (uint8_t)config->revisionId, 1);
    WRITE_FIELD(MVC_PARAM_INSPECTION_LEVEL, "Inspection level", (uint8_t)config->inspectionLevel,
                1);
    WRITE_FIELD(MVC_PARAM_VENDOR_ID, "Config device vendor ID", config->vendorId, 2);
    /* Only three bytes are written, and 0x1000000 would need a fourth. The cast in the message is
       there because %d takes an int. */
    if (config->deviceId > MAX_DEVICE_ID) {
        mvc_setError(errorText, "Device id is greater than its maximum %d", (int)MAX_DEVICE_ID);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    WRITE_FIELD(MVC_PARAM_DEVICE_ID, "Config device ID", config->deviceId, 3);
    WRITE_FIELD(MVC_PARAM_FUNCTION_ID, "Config device function ID", config->functionId, 2);

    /* Bounds the copy into the local buffer, which has room for the length byte and 16 characters. */
    if (config->serialNumberLength > MAX_SERIAL_LENGTH) {
        mvc_setError(errorText, "Config device serial number length is greater than its maximum %d",
                     MAX_SERIAL_LENGTH);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    uint8_t serial[1 + MAX_SERIAL_LENGTH];
    serial[0] = config->serialNumberLength;
    memcpy(serial + 1, config->serialNumber, config->serialNumberLength);
    /* Only the used part is sent: a length of 5 gives 6 bytes, the length byte and five
       characters. No terminator goes out. */
    result = mvc_writeNamedParameter(link, MVC_PARAM_SERIAL_NUMBER, "Config device serial number",
                                     serial, (uint16_t)(1 + config->serialNumberLength), errorText);
    if (result < 0) {
        return result;
    }

    WRITE_FIELD(MVC_PARAM_DS_ACTIVATION_STATE, "DS activation state",
                (uint8_t)config->dsActivationState, 1);
    WRITE_FIELD(MVC_PARAM_DS_UPLOAD_ENABLE, "DS upload enable", config->dsUploadEnable ? 0xFF : 0,
                1);
    WRITE_FIELD(MVC_PARAM_DS_DOWNLOAD_ENABLE, "DS download enable",
                config->dsDownloadEnable ? 0xFF : 0, 1);
#undef WRITE_FIELD
    return MAVROCOMM_OK;
}

int16_t mst_PowerControl(uint16_t link, uint8_t value, char *errorText)
{
    int16_t result =
        comm_Transact(link, MVC_CMD_POWER_CONTROL, &value, 1, NULL, 0, MVC_RETRIES, errorText);
    /* A successful transaction may give a nonnegative count, which is folded into MAVROCOMM_OK. */
    return result < 0 ? result : MAVROCOMM_OK;
}

/* Context for portStateIs. It travels as a const pointer, but state points at the caller's byte,
   which the condition may still write. */
typedef struct PortStateWait
{
    uint8_t expected;
    uint8_t *state;
} PortStateWait;

/* Hands every state seen to the caller, not only the last. */
static int portStateIs(uint8_t status, const void *context)
{
    const PortStateWait *wait = context;
    *wait->state = status & MST_STATUS_PORT_STATE_MASK;
    /* The other status bits are masked off first, so expected must contain port state bits only,
       or the comparison can't succeed. */
    return *wait->state == wait->expected;
}

/* Sets the mode and, if state is not null, waits up to 10 seconds for the port to reach
   expectedState. A null state skips the wait, and expectedState is then ignored. After a timeout
   *state holds the last port state that portStateIs saw. */
int16_t mst_SetOperatingMode(uint16_t link, uint8_t mode, uint8_t expectedState, uint8_t *state,
                             char *errorText)
{
    uint8_t buffer[MVC_STATUS_CAPACITY];
    /* The content of this status is not used, but a link that can't deliver it ends the call
       before the mode command is sent. */
    int16_t result = readStatus(link, buffer, errorText);
    if (result < 0) {
        return result;
    }
    result =
        comm_Transact(link, MVC_CMD_SET_OPERATING_MODE, &mode, 1, NULL, 0, MVC_RETRIES, errorText);
    if (result < 0) {
        return result;
    }
    if (!state) {
        return MAVROCOMM_OK;
    }
    const PortStateWait wait = {expectedState, state};
    result = waitForStatus(link, OPERATING_MODE_WAIT_S * 1000, portStateIs, &wait, errorText);
    if (result < 0) {
        return result;
    }
    if (result == 1) {
        mvc_setError(errorText, "The state hasn't changed during timeout (%d sec).",
                     OPERATING_MODE_WAIT_S);
        return MAVROCOMM_ERROR_FAILED;
    }
    /* Reached only after the wait has succeeded. A call without a state pointer has returned by
       now and gets no pause. */
    if (mode == 0) {
        mvc_sleepMs(OPERATING_MODE_ZERO_PAUSE_MS);
    }
    return MAVROCOMM_OK;
}

/* Only the status command and the wording of the message for a small buffer are particular to the
   master; the shared helper does the rest. */
int16_t mst_GetStatus(uint16_t link, uint8_t *status, uint8_t *pdBuffer, uint16_t capacity,
                      char *errorText)
{
    return mvc_getStatus(link, MVC_CMD_MASTER_STATUS, status, pdBuffer, capacity,
                         "Too small PD input buffer depth ('%d', but '%d' is needed).", errorText);
}

/* An accepted command does not yet mean that the data went out, so the call returns success only
   once the pending bit is clear. After two seconds it gives up with MAVROCOMM_ERROR_FAILED. */
int16_t mst_SetPDValue(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    int16_t result =
        comm_Transact(link, MVC_CMD_SET_PD_OUTPUT, data, count, NULL, 0, MVC_RETRIES, errorText);
    if (result < 0) {
        return result;
    }
    /* The wait takes its context by address, so the mask needs a variable rather than a plain
       constant. */
    static const uint8_t pending = MST_STATUS_PD_OUT_PENDING;
    result = waitForStatus(link, PD_WAIT_S * 1000, mvc_statusBitsClear, &pending, errorText);
    if (result == 1) {
        mvc_setError(errorText, "Process data isn't sent during timeout (%d sec).", PD_WAIT_S);
        return MAVROCOMM_ERROR_FAILED;
    }
    return result;
}

int16_t mst_SetPDValidity(uint16_t link, uint8_t valid, char *errorText)
{
    /* An ISDU write to index 0, subindex 1: the MasterCommand of the direct parameter page. */
    const uint8_t request[4] = {0x00, 0x00, 0x01,
                                valid == 1 ? MASTER_COMMAND_PD_OUT_OPERATE
                                           : MASTER_COMMAND_DEVICE_OPERATE};
    MvcOutcome outcome;
    int16_t result = mvc_transact(link, MVC_CMD_ISDU_WRITE_START, request, sizeof request, NULL, 0,
                                  MVC_RETRIES, &outcome, errorText);
    /* A command that may have reached the adapter is not sent again: the validity bit that the
     * wait watches tells whether it took effect. */
    if (result < 0 && (outcome.delivery == MVC_NOT_SENT || outcome.delivery == MVC_CONFIRMED)) {
        return result;
    }
    static const uint8_t invalid = MST_STATUS_PD_OUT_INVALID;
    MvcStatusCondition condition = valid == 1   ? mvc_statusBitsClear
                                   : valid == 0 ? mvc_statusBitsSet
                                                : mvc_statusNever;
    result = waitForStatus(link, PD_WAIT_S * 1000, condition, &invalid, errorText);
    if (result == 1) {
        mvc_setError(errorText, "Process data isn't change it's validity during timeout (%d sec).",
                     PD_WAIT_S);
        return MAVROCOMM_ERROR_FAILED;
    }
    return result;
}

/*
 * Starts an ISDU and reads the status once. A start is sent again only when it cannot have
 * taken effect: a confirmation that came back broken shows that the adapter had it, and so
 * does a status that shows an ISDU under way after a start that went unanswered; a start that
 * went out twice would be a second write, or be refused as busy while the first one runs.
 */
static int16_t startIsdu(uint16_t link, uint8_t command, const uint8_t *request, uint16_t length,
                         char *errorText)
{
    int16_t result = MAVROCOMM_ERROR_NO_ANSWER;
    for (int attempt = 0; attempt <= MVC_RETRIES; ++attempt) {
        MvcOutcome outcome;
        result = mvc_transact(link, command, request, length, NULL, 0, 0, &outcome, errorText);
        if (result >= 0 || outcome.delivery == MVC_CONFIRMED) {
            break;
        }
        if (outcome.delivery == MVC_NOT_SENT) {
            continue;
        }
        uint8_t buffer[MVC_STATUS_CAPACITY];
        if (outcome.delivery == MVC_UNCONFIRMED) {
            char statusText[MAVROCOMM_ERROR_TEXT_SIZE];
            const int16_t status = readStatus(link, buffer, statusText);
            if (status < 0) {
                return result;
            }
            if ((buffer[0] & MST_STATUS_ISDU_BUSY) == 0) {
                continue;
            }
        }
        result = MAVROCOMM_OK;
        break;
    }
    if (result < 0) {
        return result;
    }
    uint8_t buffer[MVC_STATUS_CAPACITY];
    result = readStatus(link, buffer, errorText);
    return result < 0 ? result : MAVROCOMM_OK;
}

int16_t mst_StartReadOD(uint16_t link, uint16_t index, uint8_t subindex, char *errorText)
{
    const uint8_t request[3] = {(uint8_t)(index & 0xFF), (uint8_t)(index >> 8), subindex};
    return startIsdu(link, MVC_CMD_ISDU_READ_START, request, sizeof request, errorText);
}

/* Second step of both reads and writes: waits until the busy bit clears. A timeout is reported as
   MAVROCOMM_ERROR_NO_ANSWER, unlike the process data waits, which give MAVROCOMM_ERROR_FAILED. */
int16_t mst_WaitODRsp(uint16_t link, char *errorText)
{
    static const uint8_t busy = MST_STATUS_ISDU_BUSY;
    int16_t result = waitForStatus(link, ISDU_WAIT_S * 1000, mvc_statusBitsClear, &busy, errorText);
    if (result == 1) {
        mvc_setError(errorText, "ISDU request timeout (%d sec).", ISDU_WAIT_S);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    return result;
}

/* Last step of a read. The answer begins with a byte that is zero on success, with the data behind
   it, and the return value is the data length, which may be 0. *isduError is written only when the
   device reports an error, so a caller that looks at it should preset it. */
int16_t mst_GetReadODRsp(uint16_t link, uint8_t *data, uint16_t capacity, uint16_t *isduError,
                         char *errorText)
{
    uint8_t buffer[256] = {0};
    int16_t received = comm_Transact(link, MVC_CMD_ISDU_READ_RESULT, NULL, 0, buffer, sizeof buffer,
                                     MVC_RETRIES, errorText);
    if (received < 0) {
        return received;
    }
    if (received == 0) {
        mvc_setError(errorText, "On-request read data response size is zero.");
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (buffer[0] != 0) {
        /* The error code comes high byte first, so the bytes 0x80, 0x11 give 0x8011. If the answer
           had only one byte, the low half stays zero because the buffer was cleared. */
        uint16_t code = (uint16_t)(buffer[0] << 8 | buffer[1]);
        *isduError = code;
        mvc_setError(errorText, "On-request read data response fail (ISDU error '0x%04X').", code);
        return MAVROCOMM_ERROR_FAILED;
    }
    /* The leading byte is not data: 33 bytes received mean 32 bytes for the caller. */
    uint16_t length = (uint16_t)(received - 1);
    /* Nothing is copied in part. The caller gets an error whose message names the size needed. */
    if (length > capacity) {
        mvc_setError(errorText,
                     "Too small on-request receive buffer depth ('%d', but '%d' is needed).",
                     capacity, length);
        return MAVROCOMM_ERROR_BUFFER_TOO_SMALL;
    }
    if (length > 0) {
        memcpy(data, buffer + 1, length);
    }
    return (int16_t)length;
}

/* Runs start, wait and fetch, and stops at the first step that fails. *isduError can change only
   in the fetch, so a failure before that leaves it as it was. */
int16_t mst_ReadOD(uint16_t link, uint16_t index, uint8_t subindex, uint8_t *data,
                   uint16_t capacity, uint16_t *isduError, char *errorText)
{
    int16_t result = mst_StartReadOD(link, index, subindex, errorText);
    if (result < 0) {
        return result;
    }
    result = mst_WaitODRsp(link, errorText);
    if (result < 0) {
        return result;
    }
    return mst_GetReadODRsp(link, data, capacity, isduError, errorText);
}

int16_t mst_StartWriteOD(uint16_t link, uint16_t index, uint8_t subindex, const uint8_t *data,
                         uint16_t count, char *errorText)
{
    if (count > MST_MAX_ISDU_WRITE_LENGTH) {
        mvc_setError(errorText, "ISDU length is too large (%d, but must be not greater than %d).",
                     count, MST_MAX_ISDU_WRITE_LENGTH);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    uint8_t request[3 + MST_MAX_ISDU_WRITE_LENGTH];
    request[0] = (uint8_t)(index & 0xFF);
    request[1] = (uint8_t)(index >> 8);
    request[2] = subindex;
    if (count > 0) {
        memcpy(request + 3, data, count);
    }
    return startIsdu(link, MVC_CMD_ISDU_WRITE_START, request, (uint16_t)(3 + count), errorText);
}

/* Last step of a write. Two bytes are enough, since the answer carries no data: a zero first byte
   means success, otherwise both form the error code as in mst_GetReadODRsp. */
int16_t mst_GetWriteODRsp(uint16_t link, uint16_t *isduError, char *errorText)
{
    uint8_t buffer[2] = {0, 0};
    int16_t received = comm_Transact(link, MVC_CMD_ISDU_WRITE_RESULT, NULL, 0, buffer,
                                     sizeof buffer, MVC_RETRIES, errorText);
    if (received < 0) {
        return received;
    }
    if (received == 0) {
        mvc_setError(errorText, "On-request write data respose size is zero.");
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (buffer[0] != 0) {
        uint16_t code = (uint16_t)(buffer[0] << 8 | buffer[1]);
        *isduError = code;
        mvc_setError(errorText, "On-request write data response fail (ISDU error '0x%04X').", code);
        return MAVROCOMM_ERROR_FAILED;
    }
    return MAVROCOMM_OK;
}

int16_t mst_WriteOD(uint16_t link, uint16_t index, uint8_t subindex, const uint8_t *data,
                    uint16_t count, uint16_t *isduError, char *errorText)
{
    int16_t result = mst_StartWriteOD(link, index, subindex, data, count, errorText);
    if (result < 0) {
        return result;
    }
    result = mst_WaitODRsp(link, errorText);
    if (result < 0) {
        return result;
    }
    return mst_GetWriteODRsp(link, isduError, errorText);
}

/*
 * An event read is never sent again once it may have reached the adapter: the adapter hands
 * each event over once, and a second read would take the next one in its place. An event whose
 * confirmation came whole but with a wrong checksum is given to the caller as it came, with the
 * failure; for one that went unanswered the status tells whether the adapter still holds an
 * event (to be read by the next call) or has handed it over.
 */
static int16_t eventReadFailed(uint16_t link, int16_t result, const MvcOutcome *outcome,
                               const uint8_t *event, uint8_t *qualifier, uint16_t *code,
                               char *errorText)
{
    char reason[MAVROCOMM_ERROR_TEXT_SIZE];
    snprintf(reason, sizeof reason, "%s", errorText ? errorText : "");
    if (outcome->delivery == MVC_DAMAGED && outcome->length == 3) {
        *qualifier = event[0];
        *code = (uint16_t)(event[1] << 8 | event[2]);
        mvc_setError(errorText,
                     "%s The adapter has handed over the event 0x%02X 0x%04X, which may be "
                     "damaged.",
                     reason, *qualifier, *code);
        return result;
    }
    if (outcome->delivery != MVC_UNCONFIRMED) {
        return result;
    }
    uint8_t status[MVC_STATUS_CAPACITY];
    char statusText[MAVROCOMM_ERROR_TEXT_SIZE];
    if (readStatus(link, status, statusText) < 0) {
        return result;
    }
    mvc_setError(errorText,
                 (status[0] & MST_STATUS_EVENT_PENDING) != 0
                     ? "%s An event is still waiting to be read."
                     : "%s The adapter has handed the event over; it is lost.",
                 reason);
    return result;
}

int16_t mst_ReadEvent(uint16_t link, uint8_t *qualifier, uint16_t *code, char *errorText)
{
    static const uint8_t pending = MST_STATUS_EVENT_PENDING;
    int16_t result =
        waitForStatus(link, EVENT_WAIT_S * 1000, mvc_statusBitsSet, &pending, errorText);
    if (result == 1) {
        mvc_setError(errorText, "No received event after timeout (%d sec).", EVENT_WAIT_S);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (result < 0) {
        return result;
    }
    uint8_t event[3] = {0, 0, 0};
    MvcOutcome outcome;
    result = mvc_transact(link, MVC_CMD_READ_EVENT, NULL, 0, event, sizeof event, MVC_RETRIES,
                          &outcome, errorText);
    if (result < 0) {
        return eventReadFailed(link, result, &outcome, event, qualifier, code, errorText);
    }
    if (result < (int16_t)sizeof event) {
        mvc_setError(errorText, "Wrong event data length ('%d' bytes, but '%d' are needed).",
                     result, (int)sizeof event);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    *qualifier = event[0];
    *code = (uint16_t)(event[1] << 8 | event[2]);
    return MAVROCOMM_OK;
}

int16_t mst_ResetParameters2Default(uint16_t link, char *errorText)
{
    return mvc_writeByteParameter(link, MVC_PARAM_DEFAULTS, 0, errorText);
}

int16_t mst_Reboot(uint16_t link, char *errorText)
{
    return mvc_writeByteParameter(link, MVC_PARAM_REBOOT, 0, errorText);
}

/* The first two steps talk to the device and so must come before the close. Their results are
   ignored, so that a device that no longer answers can't keep the link open; the returned code is
   that of the close. */
int16_t mst_Disconnect(uint16_t link, char *errorText)
{
    /* The null state means that there is no wait for the port state and no pause. */
    mst_SetOperatingMode(link, 0, 0, NULL, errorText);
    mvc_writeByteParameter(link, MVC_PARAM_HOST_LINK_STATE, 0, errorText);
    return mvc_finish(mvc_transportFor(link)->close(link, errorText), errorText);
}
