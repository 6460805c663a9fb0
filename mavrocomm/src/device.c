#include <string.h>

#include "internal.h"

/* The adapter as an IO-Link device toward an external master, and the direct mode. */

#define IDENTIFICATION_SIZE 24
#define SERIAL_NUMBER_OFFSET 2
#define DIRECT_PAGE_SIZE 12
/* Cycle times are in units of 0.1 ms throughout, so 4 stands for 0.4 ms. */
#define MIN_CYCLE_TIME 4
/* 320 + 16 * 63, the longest time that encodeCycleTime can express with its 6-bit multiplier. */
#define MAX_CYCLE_TIME 1328
/* The direct page has three bytes for the device id. */
#define MAX_DEVICE_ID 0xFFFFFFu
#define MAX_PD_BYTES 32
/* Process data of up to two octets is described in bits, so a length in bytes starts at 3. */
#define MIN_PD_BYTES 3
#define MAX_PD_BITS 16
#define OD_REQUEST_CAPACITY 236
/* Both waits are in seconds, because the timeout messages print them; the calls multiply by 1000
   for mvc_waitForStatus. */
#define PD_IN_WAIT_S 2
#define OD_REQUEST_WAIT_S 6
#define MAX_DIRECT_SPEED 2

int16_t comm_ReadSerialNumber(uint16_t link, uint64_t *serialNumber, char *errorText)
{
    return mvc_readSerialNumber(link, serialNumber, MVC_RETRIES, errorText);
}

int16_t mvc_readSerialNumber(uint16_t link, uint64_t *serialNumber, uint8_t retries,
                             char *errorText)
{
    static const uint8_t id = MVC_PARAM_IDENTIFICATION;
    uint8_t block[IDENTIFICATION_SIZE];
    int16_t received = comm_Transact(link, MVC_CMD_READ_PARAMETER, &id, 1, block, sizeof block,
                                     retries, errorText);
    if (received < 0) {
        return received;
    }
    if (received != IDENTIFICATION_SIZE) {
        mvc_setWrongLength(errorText, "identification", received, IDENTIFICATION_SIZE);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    uint64_t number = 0;
    for (size_t i = SERIAL_NUMBER_OFFSET; i < SERIAL_NUMBER_OFFSET + 8; ++i) {
        number = number << 8 | block[i];
    }
    *serialNumber = number;
    return MAVROCOMM_OK;
}

/* The 0 stands for announceHost, so the host link state is not set on connecting. A failed mode
   write leaves the port open, unlike dev_EthernetConnect, which then closes its connection. */
int16_t dev_Connect(uint8_t firstPort, uint8_t lastPort, char *errorText)
{
    return mvc_connectPort(firstPort, lastPort, MVC_INTERFACE_MODE_DEVICE, 0, errorText);
}

int16_t dev_EthernetConnect(const EnetAdapter *adapter, uint16_t timeoutMs, char *errorText)
{
    return mvc_connectTcp(adapter, timeoutMs, MVC_INTERFACE_MODE_DEVICE, 0, errorText);
}

/* Sets the ISDU response moment back to 0 before closing, since the write needs the link still
   open. */
int16_t dev_Disconnect(uint16_t link, char *errorText)
{
    int16_t written =
        mvc_writeByteParameter(link, MVC_PARAM_DEVICE_ISDU_RESPONSE_MOMENT, 0, errorText);
    /* The link is closed in any case; a failed write is what the caller hears of. */
    char closeText[MAVROCOMM_ERROR_TEXT_SIZE];
    /* After a failed write the close gets a scratch buffer, so its message cannot replace the one
       already in errorText. */
    int16_t closed = mvc_transportFor(link)->close(link, written < 0 ? closeText : errorText);
    return mvc_finish(written < 0 ? written : closed, errorText);
}

/* ---- Configuration ---- */

/* The length code and octet count of one process data direction; -4 with its message. */
typedef struct PdMessages
{
    /* This one is used as a format string and may print the length; the other two go through "%s"
       and must hold no conversions. */
    const char *tooShort;
    const char *tooLongBytes;
    const char *tooLongBits;
} PdMessages;

/* The length counts bytes when *inBytes is set and bits otherwise. In bytes the code is 0x80 plus
   the length less one, so 8 gives 0x87 and 32 gives 0x9F. In bits the code is the length itself,
   so 12 gives code 12 in 2 octets. */
static int16_t encodeProcessData(uint8_t *inBytes, uint8_t length, const PdMessages *messages,
                                 uint8_t *code, uint8_t *octets, char *errorText)
{
    /* No process data has a single code, 0, without the byte flag. Clearing the caller's flag
       makes the config agree with what dev_GetConfig decodes from that code. */
    if (length == 0) {
        *inBytes = 0;
        *code = 0;
        *octets = 0;
        return MAVROCOMM_OK;
    }
    if (*inBytes) {
        if (length < MIN_PD_BYTES) {
            mvc_setError(errorText, messages->tooShort, length);
            return MAVROCOMM_ERROR_INVALID_ARGUMENT;
        }
        if (length > MAX_PD_BYTES) {
            mvc_setError(errorText, "%s", messages->tooLongBytes);
            return MAVROCOMM_ERROR_INVALID_ARGUMENT;
        }
        *code = (uint8_t)(0x80 | (length - 1));
        *octets = length;
        return MAVROCOMM_OK;
    }
    /* Lengths from 1 to 16 bits pass, so the octet count below is 1 or 2. */
    if (length > MAX_PD_BITS) {
        mvc_setError(errorText, "%s", messages->tooLongBits);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    *code = length;
    *octets = length <= 8 ? 1 : 2;
    return MAVROCOMM_OK;
}

/* The on-request data sizes, in the order of their preoperate M-sequence codes. */
static const uint8_t onRequestSizes[4] = {1, 2, 8, 32};

/* 0 to 3 for on-request sizes 1, 2, 8, 32; -4 with the message for any other. */
static int16_t onRequestSizeIndex(uint8_t size, char *errorText)
{
    /* The position in the table is the code itself, so reordering onRequestSizes would change what
       goes into the direct page. */
    for (int16_t i = 0; i < 4; ++i) {
        if (onRequestSizes[i] == size) {
            return i;
        }
    }
    mvc_setError(errorText, "On-request data size can be only 1, 2, 8, 32");
    return MAVROCOMM_ERROR_INVALID_ARGUMENT;
}

/* Chooses the 3-bit operate code from the on-request size and the process data octets. Only codes
   0, 1 and 4 to 7 come out, which are the ones dev_GetConfig accepts. */
static int16_t operateCode(const DevConfig *config, uint8_t inOctets, uint8_t outOctets,
                           uint8_t *code, char *errorText)
{
    const uint8_t size = config->odSizeOperate;
    /* Revision 1.0 with process data in either direction uses code 0 without looking at the size;
       without process data, sizes 1 and 2 give codes 0 and 1. */
    if (config->revisionId == MST_REVISION_ID_1_0) {
        if (config->pdInLength != 0 || config->pdOutLength != 0) {
            *code = 0;
        } else if (size == 1 || size == 2) {
            *code = size == 2 ? 1 : 0;
        } else {
            mvc_setError(errorText, "OD size in operate can be only 1 or 2 for revision 1.0");
            return MAVROCOMM_ERROR_INVALID_ARGUMENT;
        }
        return MAVROCOMM_OK;
    }
    const int16_t index = onRequestSizeIndex(size, errorText);
    if (index < 0) {
        return index;
    }
    /* Sizes 1 and 2 have a low code for little or no process data and a high one for more. Size 1
       with 2 octets in and 2 out gives 0, with 3 octets in it gives 4; size 2 with a single octet
       already gives 5. */
    if (index == 0) {
        *code = inOctets <= 2 && outOctets <= 2 ? 0 : 4;
    } else if (index == 1) {
        *code = inOctets == 0 && outOctets == 0 ? 1 : 5;
    } else {
        *code = (uint8_t)(index + 4); /* 8 octets: 6, 32 octets: 7 */
    }
    return MAVROCOMM_OK;
}

/* Time base in bits 6 to 7, multiplier in bits 0 to 5; the first base that covers t, with the
 * smallest multiplier whose time is not below t. */
static uint8_t encodeCycleTime(uint16_t t)
{
    if (t <= 63) {
        return (uint8_t)t;
    }
    /* Adding 3 before dividing rounds up: 100 gives 0x49, exactly 64 + 4 * 9, while 101 gives
       0x4A, which stands for 104. */
    if (t <= 316) {
        return (uint8_t)(0x40 | ((t - 64 + 3) / 4));
    }
    /* 317 to 319 lie between the last time of base 1, 64 + 4 * 63 = 316, and the first of base 2,
       so they are sent as 320. */
    if (t < 320) {
        t = 320;
    }
    /* The caller must keep t at 1328 or below, which gives 0xBF. For 1329 the multiplier would
       reach 64 and spill into the base bits, yielding the reserved base 3. */
    return (uint8_t)(0x80 | ((t - 320 + 15) / 16));
}

/* Inverse of encodeCycleTime, except that times rounded up there come back rounded. *t stays
   untouched when the base is reserved. */
static int16_t decodeCycleTime(uint8_t encoded, uint16_t *t, char *errorText)
{
    const uint8_t base = encoded >> 6;
    const uint16_t multiplier = encoded & 0x3F;
    switch (base) {
    case 0:
        *t = multiplier;
        return MAVROCOMM_OK;
    case 1:
        *t = (uint16_t)(64 + 4 * multiplier);
        return MAVROCOMM_OK;
    case 2:
        *t = (uint16_t)(320 + 16 * multiplier);
        return MAVROCOMM_OK;
    /* Two bits leave only base 3 here. */
    default:
        mvc_setError(errorText, "The cycle time base is reserved %d", base);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
}

/* Checks and encodes the whole configuration before the first write, so a rejected argument
   changes nothing in the adapter. The caller's config can change even then: a process data length
   of 0 clears its in-bytes flag. */
int16_t dev_SetConfig(uint16_t link, DevConfig *config, char *errorText)
{
    static const PdMessages inMessages = {
        "Process data In length in bytes can not be less than 3 bytes (but it is %d)",
        "Process data In length in bytes can not be more than 32 bytes",
        "Process data In length in bits can not be more than 16 bits"};
    static const PdMessages outMessages = {
        "Process data Out length in bytes can not be less than 3 bytes",
        "Process data Out length in bytes can not be more than 32 bytes",
        "Process data Out length in bits can not be more than 16 bits"};
    /* The time one octet takes at COM1, COM2, COM3, in 0.1 ms. */
    static const uint16_t octetTime[3] = {29, 3, 0};

    uint8_t inCode, inOctets, outCode, outOctets, operate, preoperate;
    int16_t result = encodeProcessData(&config->pdInInBytes, config->pdInLength, &inMessages,
                                       &inCode, &inOctets, errorText);
    if (result < 0) {
        return result;
    }
    result = encodeProcessData(&config->pdOutInBytes, config->pdOutLength, &outMessages, &outCode,
                               &outOctets, errorText);
    if (result < 0) {
        return result;
    }
    /* The second call runs only if the first succeeded, and on success leaves the preoperate code,
       0 to 3, in result. */
    if ((result = operateCode(config, inOctets, outOctets, &operate, errorText)) < 0 ||
        (result = onRequestSizeIndex(config->odSizePreoperate, errorText)) < 0) {
        return result;
    }
    /* Kept apart because result is reused for the parameter writes below. */
    preoperate = (uint8_t)result;
    const uint16_t cycle = config->minCycleTime;
    if (cycle < MIN_CYCLE_TIME) {
        mvc_setError(errorText, "Min cycle time can not be less than %.1f ms",
                     MIN_CYCLE_TIME / 10.0);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    if (cycle > MAX_CYCLE_TIME) {
        mvc_setError(errorText, "Min cycle time can not be greater than %.1f ms",
                     MAX_CYCLE_TIME / 10.0);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    /* The cast turns a negative value into a huge one, so one comparison covers both ends. It has
       to come before baudrate is used as an index into octetTime. */
    if ((uint32_t)config->baudrate > MST_BAUDRATE_COM3) {
        mvc_setError(errorText, "Baud rate %u is out of range [0..2]", (unsigned)config->baudrate);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    /* The octets of one cycle plus 4, times the octet time. With 2 octets in, 2 out and 1 of
       on-request data at COM1 this is 9 * 29 = 261, or 26.1 ms. At COM3 the factor is 0, so only
       the general minimum applies. */
    const uint32_t required =
        (uint32_t)(inOctets + outOctets + config->odSizeOperate + 4) * octetTime[config->baudrate];
    if (cycle < required) {
        mvc_setError(errorText,
                     "Min cycle time is too short for selected configuration, it should be "
                     "greater than %.1f ms",
                     required / 10.0);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    if (config->deviceId > MAX_DEVICE_ID) {
        mvc_setError(errorText, "Device id is greater than its maximum %d", (int)MAX_DEVICE_ID);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }

    /* Byte 1 packs ISDU support in bit 0, the operate code in bits 1 to 3 and the preoperate code
       from bit 4: ISDU on, operate 5 and preoperate 3 give 0x3B. Vendor and device id go high byte
       first. dev_GetConfig reads the same positions, so both must change together. */
    const uint8_t page[DIRECT_PAGE_SIZE] = {
        encodeCycleTime(cycle),
        (uint8_t)((config->isduSupported ? 1 : 0) | operate << 1 | preoperate << 4),
        (uint8_t)config->revisionId,
        inCode,
        outCode,
        (uint8_t)(config->vendorId >> 8),
        (uint8_t)config->vendorId,
        (uint8_t)(config->deviceId >> 16),
        (uint8_t)(config->deviceId >> 8),
        (uint8_t)config->deviceId,
        0,
        0};
    /* The writes run in this order and stop at the first failure; parameters written before it
       keep their new values. */
    if ((result = mvc_writeNamedParameter(link, MVC_PARAM_DEVICE_DIRECT_PAGE,
                                          "generic device direct page", page, sizeof page,
                                          errorText)) < 0 ||
        (result = mvc_writeNamedNumber(link, MVC_PARAM_DEVICE_BAUDRATE,
                                       "generic device supported baudrate",
                                       (uint8_t)config->baudrate, 1, errorText)) < 0 ||
        (result = mvc_writeNamedNumber(link, MVC_PARAM_DEVICE_ISDU_RESPONSE_MOMENT,
                                       "generic device ISDU response moment",
                                       (uint8_t)config->isduResponseMoment, 1, errorText)) < 0) {
        return result;
    }
    return MAVROCOMM_OK;
}

/* Reads four single parameters and then the direct page, filling config as it goes. After a
   failure the fields read so far are already overwritten, so config is complete only when the
   result is MAVROCOMM_OK. */
int16_t dev_GetConfig(uint16_t link, DevConfig *config, char *errorText)
{
    uint32_t value = 0;
    int16_t result = mvc_readNumber(link, MVC_PARAM_DEVICE_STACK_VERSION,
                                    "device mavroStack version", 2, &value, errorText);
    if (result < 0) {
        return result;
    }
    config->stackVersion = (uint16_t)value;
    result = mvc_readNumber(link, MVC_PARAM_DEVICE_MASTER_CYCLE_TIME,
                            "master cycle time of generaic device", 1, &value, errorText);
    /* The reserved time base counts as a failure too, so decoding shares the error path with the
       read. */
    if (result < 0 ||
        (result = decodeCycleTime((uint8_t)value, &config->masterCycleTime, errorText)) < 0) {
        return result;
    }
    result = mvc_readNumber(link, MVC_PARAM_DEVICE_BAUDRATE, "generic device supported baudrate", 1,
                            &value, errorText);
    if (result < 0) {
        return result;
    }
    config->baudrate = (MstBaudrate)value;
    result = mvc_readNumber(link, MVC_PARAM_DEVICE_ISDU_RESPONSE_MOMENT,
                            "generic device ISDU response moment", 1, &value, errorText);
    if (result < 0) {
        return result;
    }
    config->isduResponseMoment = value;

    uint8_t page[MVC_MAX_PARAMETER_LENGTH];
    result = mvc_readParameter(link, MVC_PARAM_DEVICE_DIRECT_PAGE, page, sizeof page, errorText);
    if (result < 0) {
        return result;
    }
    /* The decoding below relies on fixed positions, so any other length is refused before a byte
       is used. */
    if (result != DIRECT_PAGE_SIZE) {
        mvc_setWrongLength(errorText, "generic device direct page", result, DIRECT_PAGE_SIZE);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    if ((result = decodeCycleTime(page[0], &config->minCycleTime, errorText)) < 0) {
        return result;
    }
    const uint8_t operate = (page[1] >> 1) & 0x07;
    /* Indexed by the operate code. The zeros mark codes 2 and 3, which operateCode does not
       produce and which are rejected below. */
    static const uint8_t operateSizes[8] = {1, 2, 0, 0, 1, 2, 8, 32};
    if (operateSizes[operate] == 0) {
        mvc_setError(errorText, "Wrong operate m-sequence capability %d", operate);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    /* The mask limits the index to 0 to 3, the bounds of the table. */
    config->odSizePreoperate = onRequestSizes[(page[1] >> 4) & 0x03];
    config->odSizeOperate = operateSizes[operate];
    config->isduSupported = page[1] & 0x01;
    config->revisionId = (MstRevisionId)page[2];
    /* The top bit tells bytes from bits. A length in bytes was stored less one, so adding the flag
       restores it: 0x87 gives 7 + 1 = 8 bytes, while 0x10 gives 16 + 0 = 16 bits. */
    config->pdInInBytes = page[3] >> 7;
    config->pdInLength = (uint8_t)((page[3] & 0x1F) + config->pdInInBytes);
    config->pdOutInBytes = page[4] >> 7;
    config->pdOutLength = (uint8_t)((page[4] & 0x1F) + config->pdOutInBytes);
    if (operate == 0 && !(config->pdInInBytes && config->pdOutInBytes)) {
        config->odSizeOperate = 2;
    }
    config->vendorId = (uint16_t)(page[5] << 8 | page[6]);
    config->deviceId = (uint32_t)page[7] << 16 | (uint32_t)page[8] << 8 | page[9];
    return MAVROCOMM_OK;
}

/* ---- Process data, events, ISDU requests of the master ---- */

int16_t dev_GetStatus(uint16_t link, uint8_t *status, uint8_t *pdBuffer, uint16_t capacity,
                      char *errorText)
{
    /* The format receives the capacity and the needed length, in that order, when the process data
       does not fit. */
    return mvc_getStatus(link, MVC_CMD_DEVICE_STATUS, status, pdBuffer, capacity,
                         "Too small PD output buffer depth ('%d', but '%d' is needed).", errorText);
}

/* True once the pending bit is clear and the invalid bit matches the validity that was sent.
   Checking both keeps a status that still shows the old validity from ending the wait. */
static int pdInTakenOver(uint8_t status, const void *context)
{
    const uint8_t invalid = *(const uint8_t *)context;
    return (status & DEV_STATUS_PD_IN_PENDING) == 0 &&
           ((status & DEV_STATUS_PD_IN_INVALID) != 0) == (invalid != 0);
}

/* Sends the input data with its validity and then waits until the status shows that the adapter
   has taken both over. */
int16_t dev_SetPDIn(uint16_t link, const uint8_t *data, uint16_t count, uint8_t valid,
                    char *errorText)
{
    if (count > MAX_PD_BYTES) {
        mvc_setError(errorText,
                     "Process data input length is too large (%d, but must be not greater than "
                     "%d).",
                     count, MAX_PD_BYTES);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    uint8_t payload[1 + MAX_PD_BYTES];
    /* The telegram carries an invalid flag, the reverse of the argument. Only 1 counts as valid; 0
       and any value from 2 up are sent as invalid. */
    const uint8_t invalid = valid == 1 ? 0 : 1;
    payload[0] = invalid;
    /* With count 0 data is not touched, and the flag alone is sent. */
    if (count > 0) {
        memcpy(payload + 1, data, count);
    }
    int16_t result = comm_Transact(link, MVC_CMD_DEVICE_SET_PD_IN, payload, (uint16_t)(1 + count),
                                   NULL, 0, MVC_RETRIES, errorText);
    if (result < 0) {
        return result;
    }
    result = mvc_waitForStatus(link, MVC_CMD_DEVICE_STATUS, PD_IN_WAIT_S * 1000, pdInTakenOver,
                               &invalid, errorText);
    /* 1 means that the deadline passed. A negative result comes from a failed status read and is
       returned with its own message. */
    if (result == 1) {
        mvc_setError(errorText,
                     "Process data input has not been successfully set during timeout (%d sec).",
                     PD_IN_WAIT_S);
        return MAVROCOMM_ERROR_FAILED;
    }
    return result;
}

/* Sends the qualifier and the code, high byte first, then reads the status once. The status bytes
   are dropped; only a failure of that read matters to the result. */
int16_t dev_SendEvent(uint16_t link, uint8_t qualifier, uint16_t code, char *errorText)
{
    const uint8_t payload[3] = {qualifier, (uint8_t)(code >> 8), (uint8_t)code};
    int16_t result = comm_Transact(link, MVC_CMD_DEVICE_SEND_EVENT, payload, sizeof payload, NULL,
                                   0, MVC_RETRIES, errorText);
    if (result < 0) {
        return result;
    }
    uint8_t status[MVC_STATUS_CAPACITY];
    result = mvc_readStatus(link, MVC_CMD_DEVICE_STATUS, status, errorText);
    return result < 0 ? result : MAVROCOMM_OK;
}

/* Request kinds whose record carries a 16-bit value before the data. */
static int hasExtraValue(uint8_t kind)
{
    return kind == 1 || kind == 3;
}

/* Waits up to 6 seconds for the master's request, fetches it and splits it into header and data.
   The result is the number of data bytes, which can be 0. */
int16_t dev_GetODRequest(uint16_t link, uint8_t *kind, uint16_t *index, uint8_t *subindex,
                         uint8_t *data, uint16_t capacity, uint16_t *extra, char *errorText)
{
    static const uint8_t waiting = DEV_STATUS_OD_REQUEST;
    int16_t result = mvc_waitForStatus(link, MVC_CMD_DEVICE_STATUS, OD_REQUEST_WAIT_S * 1000,
                                       mvc_statusBitsSet, &waiting, errorText);
    /* A timeout is reported as no answer, apart from the failures of the status read itself. */
    if (result == 1) {
        mvc_setError(errorText, "No OD request from master after timeout (%d sec).",
                     OD_REQUEST_WAIT_S);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (result < 0) {
        return result;
    }
    uint8_t record[OD_REQUEST_CAPACITY];
    int16_t received = comm_Transact(link, MVC_CMD_DEVICE_GET_OD_REQUEST, NULL, 0, record,
                                     sizeof record, MVC_RETRIES, errorText);
    if (received < 0) {
        return received;
    }
    /* Kind, index and subindex; kinds 1 and 3 add their value. */
    const int16_t header = received > 0 && hasExtraValue(record[0]) ? 6 : 4;
    /* An empty answer is caught here as well: it has no kind byte to look at, so it is measured
       against the 4-byte header. */
    if (received < header) {
        mvc_setError(errorText, "Wrong OD request length ('%d' bytes, at least '%d' are needed).",
                     received, header);
        return MAVROCOMM_ERROR_PROTOCOL;
    }
    *kind = record[0];
    *index = (uint16_t)(record[1] | record[2] << 8);
    *subindex = record[3];
    *extra = header == 6 ? (uint16_t)(record[4] << 8 | record[5]) : 0;
    /* What follows the header is data: 10 bytes received for kind 1 leave 4, for kind 2 they leave
       6. */
    const uint16_t length = (uint16_t)(received - header);
    /* Kind, index, subindex and extra are already stored at this point, so they are filled in even
       when the data does not fit. */
    if (length > capacity) {
        mvc_setError(errorText, "Buffer size is too small (%d) for received ISDU (%d).", capacity,
                     length);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    if (length > 0) {
        memcpy(data, record + header, length);
    }
    return (int16_t)length;
}

/* Answers a request with its kind followed by either the 16-bit value or the data, never both. */
int16_t dev_ODResponse(uint16_t link, uint8_t kind, const uint8_t *data, uint16_t count,
                       uint16_t extra, char *errorText)
{
    if (count > MST_MAX_ISDU_WRITE_LENGTH) {
        mvc_setError(errorText,
                     "ISDU response data size of %d bytes is too large, maximum is %d bytes.",
                     count, MST_MAX_ISDU_WRITE_LENGTH);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    uint8_t payload[1 + MST_MAX_ISDU_WRITE_LENGTH];
    uint16_t length = 1;
    payload[0] = kind;
    /* For kinds 1 and 3 data and count are left out of the telegram, which is then 3 bytes long.
       The size limit above applies to count all the same. */
    if (hasExtraValue(kind)) {
        payload[length++] = (uint8_t)(extra >> 8);
        payload[length++] = (uint8_t)extra;
    } else if (count > 0) {
        memcpy(payload + 1, data, count);
        length = (uint16_t)(length + count);
    }
    int16_t result = comm_Transact(link, MVC_CMD_DEVICE_OD_RESPONSE, payload, length, NULL, 0,
                                   MVC_RETRIES, errorText);
    return result < 0 ? result : MAVROCOMM_OK;
}

/* ---- The device side's ISDU entries ---- */

static int16_t isduTooLong(uint16_t count, char *errorText)
{
    /* Shared by dev_AddISDU and dev_SetISDUValue, which return its result directly. */
    mvc_setError(errorText, "ISDU length is too large (%d, but must be not greater than %d).",
                 count, MST_MAX_ISDU_WRITE_LENGTH);
    return MAVROCOMM_ERROR_INVALID_ARGUMENT;
}

int16_t dev_RemoveAllISDU(uint16_t link, char *errorText)
{
    int16_t result = comm_Transact(link, MVC_CMD_DEVICE_REMOVE_ALL_ISDU, NULL, 0, NULL, 0,
                                   MVC_RETRIES, errorText);
    return result < 0 ? result : MAVROCOMM_OK;
}

/* Creates an entry from a 6-byte header and its initial value. The index goes high byte first
   here, while dev_SetISDUValue and dev_GetISDUValue send it low byte first. */
int16_t dev_AddISDU(uint16_t link, uint8_t access, uint16_t index, uint8_t subindex,
                    const uint8_t *data, uint16_t count, char *errorText)
{
    /* The check guards the fixed payload array and must stay ahead of the copy. */
    if (count > MST_MAX_ISDU_WRITE_LENGTH) {
        return isduTooLong(count, errorText);
    }
    if (index < 4 || index == 12) {
        mvc_setError(errorText, "ISDU Indices 0, 1, 2, 3 and 0x0C are reserved for direct page, "
                                "system command, data storage and device access lock");
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    uint8_t payload[6 + MST_MAX_ISDU_WRITE_LENGTH];
    payload[0] = (uint8_t)(index >> 8);
    payload[1] = (uint8_t)index;
    payload[2] = subindex;
    payload[3] = 0x00;
    /* Only bits 1 and 2 of access get through; an access of 0x07 is sent as 0x46. */
    payload[4] = (uint8_t)(0x40 | (access & 0x06));
    payload[5] = (uint8_t)count;
    if (count > 0) {
        memcpy(payload + 6, data, count);
    }
    int16_t result = comm_Transact(link, MVC_CMD_DEVICE_ADD_ISDU, payload, (uint16_t)(6 + count),
                                   NULL, 0, MVC_RETRIES, errorText);
    return result < 0 ? result : MAVROCOMM_OK;
}

/* Replaces the value of an entry. The telegram has no length field, so the value's length follows
   from the payload length, 3 + count. */
int16_t dev_SetISDUValue(uint16_t link, uint16_t index, uint8_t subindex, const uint8_t *data,
                         uint16_t count, char *errorText)
{
    if (count > MST_MAX_ISDU_WRITE_LENGTH) {
        return isduTooLong(count, errorText);
    }
    uint8_t payload[3 + MST_MAX_ISDU_WRITE_LENGTH];
    payload[0] = (uint8_t)index;
    payload[1] = (uint8_t)(index >> 8);
    payload[2] = subindex;
    if (count > 0) {
        memcpy(payload + 3, data, count);
    }
    int16_t result = comm_Transact(link, MVC_CMD_DEVICE_SET_ISDU_VALUE, payload,
                                   (uint16_t)(3 + count), NULL, 0, MVC_RETRIES, errorText);
    return result < 0 ? result : MAVROCOMM_OK;
}

/* The value goes straight into the caller's buffer, and the result is its length or a negative
   error. */
int16_t dev_GetISDUValue(uint16_t link, uint16_t index, uint8_t subindex, uint8_t *buffer,
                         uint16_t capacity, char *errorText)
{
    const uint8_t payload[3] = {(uint8_t)index, (uint8_t)(index >> 8), subindex};
    return comm_Transact(link, MVC_CMD_DEVICE_GET_ISDU_VALUE, payload, sizeof payload, buffer,
                         capacity, MVC_RETRIES, errorText);
}

/* ---- Direct mode: raw bytes, no telegrams ---- */

int16_t dm_Start(uint16_t link, uint8_t speed, char *errorText)
{
    if (speed > MAX_DIRECT_SPEED) {
        mvc_setError(errorText,
                     "MVI wrong direct mode speed parameter ('%d', more than maximal '%d').", speed,
                     MAX_DIRECT_SPEED);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    /* The speed is set first because a parameter write is itself a telegram, and telegrams end
       with the switch to direct mode. */
    int16_t result = mvc_writeByteParameter(link, MVC_PARAM_DIRECT_MODE_SPEED, speed, errorText);
    if (result < 0) {
        return result;
    }
    return mvc_writeByteParameter(link, MVC_PARAM_INTERFACE_MODE, MVC_INTERFACE_MODE_DIRECT,
                                  errorText);
}

/* Direct mode takes no telegrams, so the two stop bytes go straight to the transport instead of
   through a parameter write. */
int16_t dm_Stop(uint16_t link, char *errorText)
{
    static const uint8_t stop[2] = {0x00, 0x56};
    return mvc_finish(mvc_transportFor(link)->send(link, stop, sizeof stop, errorText), errorText);
}

/* One exchange: a count byte and the data go out, then a length byte and that many bytes come
   back. The result is the answer's length, and a transport failure ends the exchange at once. */
int16_t dm_SendRecv(uint16_t link, const uint8_t *data, uint8_t count, uint8_t *buffer,
                    uint16_t capacity, char *errorText)
{
    const MvcTransport *transport = mvc_transportFor(link);
    int16_t result = transport->send(link, &count, 1, errorText);
    /* A count of 0 is sent as the lone count byte, and data is not touched. */
    if (result == 0 && count > 0) {
        result = transport->send(link, data, count, errorText);
    }
    uint8_t length = 0;
    if (result == 0) {
        result = transport->receive(link, &length, 1, errorText);
    }
    if (result != 0) {
        return result;
    }
    /* An answer of length 0 skips the second receive and returns 0. */
    if (length <= capacity) {
        result = length > 0 ? transport->receive(link, buffer, length, errorText) : 0;
        return result != 0 ? result : mvc_finish(length, errorText);
    }
    /* The answer is read away all the same, so that the stream stays in step. */
    uint8_t unwanted[16];
    /* Reads in pieces of at most 16 bytes, so an answer of 40 bytes is taken as 16, 16 and 8. A
       failed receive ends the loop and is returned instead of the size error. */
    for (uint16_t left = length; left > 0 && result == 0;) {
        const uint16_t piece = left < sizeof unwanted ? left : (uint16_t)sizeof unwanted;
        result = transport->receive(link, unwanted, piece, errorText);
        left = (uint16_t)(left - piece);
    }
    if (result != 0) {
        return result;
    }
    mvc_setError(errorText, "Too small receive buffer depth ('%d', but '%d' is needed).", capacity,
                 length);
    return MAVROCOMM_ERROR_BUFFER_TOO_SMALL;
}
