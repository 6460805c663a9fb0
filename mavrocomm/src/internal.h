#ifndef MAVROCOMM_INTERNAL_H
#define MAVROCOMM_INTERNAL_H

/* The link layer under the exported operations: none of this is exported. */

#include <stddef.h>
#include <stdint.h>

#include "mavrocomm.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MVC_CHANNEL_MASK 0xC0u
#define MVC_CHANNEL_CONFIRMATION 0x40u
#define MVC_CHANNEL_ERROR 0x00u
#define MVC_CHECKSUM_MASK 0x3Fu
#define MVC_CONFIRMATION_BIT 0x80u

/* The length byte counts the command byte, the channel byte and the payload. */
#define MVC_MAX_REQUEST_PAYLOAD 253
#define MVC_MAX_CONFIRMATION_PAYLOAD 253
#define MVC_MAX_PARAMETER_LENGTH 32

/* Retries of every operation's telegrams. */
#define MVC_RETRIES 3
/* A status confirmation: the status byte and up to 32 bytes of process data. */
#define MVC_STATUS_CAPACITY 33

#define MVC_INTERFACE_MODE_MASTER 1
#define MVC_INTERFACE_MODE_DEVICE 2
#define MVC_INTERFACE_MODE_DIRECT 0xFD

#define MVC_SEARCH_TIMEOUT_MS 200
#define MVC_WORKING_TIMEOUT_MS 1000

/* Command codes of the adapter. */
enum
{
    MVC_CMD_WRITE_PARAMETER = 0x11,
    MVC_CMD_READ_PARAMETER = 0x12,
    MVC_CMD_POWER_CONTROL = 0x13,
    MVC_CMD_SET_OPERATING_MODE = 0x21,
    MVC_CMD_MASTER_STATUS = 0x22,
    MVC_CMD_SET_PD_OUTPUT = 0x23,
    MVC_CMD_ISDU_WRITE_START = 0x24,
    MVC_CMD_ISDU_WRITE_RESULT = 0x25,
    MVC_CMD_ISDU_READ_START = 0x26,
    MVC_CMD_ISDU_READ_RESULT = 0x27,
    MVC_CMD_READ_EVENT = 0x28,
    MVC_CMD_DEVICE_STATUS = 0x31,
    MVC_CMD_DEVICE_SET_PD_IN = 0x32,
    MVC_CMD_DEVICE_GET_OD_REQUEST = 0x33,
    MVC_CMD_DEVICE_SEND_EVENT = 0x34,
    MVC_CMD_DEVICE_ADD_ISDU = 0x35,
    MVC_CMD_DEVICE_REMOVE_ALL_ISDU = 0x37,
    MVC_CMD_DEVICE_GET_ISDU_VALUE = 0x38,
    MVC_CMD_DEVICE_SET_ISDU_VALUE = 0x39,
    MVC_CMD_DEVICE_OD_RESPONSE = 0x3B
};

/* Adapter parameter ids. */
enum
{
    MVC_PARAM_INTERFACE_MODE = 0x01,
    MVC_PARAM_IDENTIFICATION = 0x05,
    MVC_PARAM_DIRECT_MODE_SPEED = 0x06,
    MVC_PARAM_GADGET_ID = 0x08,
    MVC_PARAM_HOST_LINK_STATE = 0x09,
    MVC_PARAM_STACK_VERSION = 0x10,
    MVC_PARAM_CYCLE_TIME = 0x16,
    MVC_PARAM_REST_OF_CYCLE_TIME = 0x17,
    MVC_PARAM_REVISION_ID = 0x18,
    MVC_PARAM_INSPECTION_LEVEL = 0x19,
    MVC_PARAM_VENDOR_ID = 0x1A,
    MVC_PARAM_DEVICE_ID = 0x1B,
    MVC_PARAM_FUNCTION_ID = 0x1C,
    MVC_PARAM_SERIAL_NUMBER = 0x1D,
    MVC_PARAM_REBOOT = 0x26,
    MVC_PARAM_DEFAULTS = 0x27,
    MVC_PARAM_REAL_BAUDRATE = 0x37,
    MVC_PARAM_DS_ACTIVATION_STATE = 0x3C,
    MVC_PARAM_DS_DOWNLOAD_ENABLE = 0x3D,
    MVC_PARAM_DS_UPLOAD_ENABLE = 0x3E,
    MVC_PARAM_DEVICE_STACK_VERSION = 0x80,
    MVC_PARAM_DEVICE_DIRECT_PAGE = 0x81,
    MVC_PARAM_DEVICE_BAUDRATE = 0x82,
    MVC_PARAM_DEVICE_ISDU_RESPONSE_MOMENT = 0x83,
    MVC_PARAM_DEVICE_MASTER_CYCLE_TIME = 0x86
};

/* Error text (errortext.c). Both accept a null buffer. */
void mvc_setError(char *errorText, const char *format, ...) __attribute__((format(printf, 2, 3)));
/* The message followed by the operating system's reason for osError (an errno value). */
void mvc_setOsError(char *errorText, int osError, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

/* "Wrong data length read from mavroInterface of <name> mavroParamter - ..." */
void mvc_setWrongLength(char *errorText, const char *name, int received, int width);

/* The end of an exported call: a success leaves the caller's buffer empty, so that the
 * message of an attempt that failed on the way cannot read as a failure. */
int16_t mvc_finish(int16_t result, char *errorText);

/* Deadlines on the monotonic millisecond clock (timing.c). */
typedef struct MvcDeadline
{
    int64_t endMs;
} MvcDeadline;

void mvc_sleepMs(unsigned milliseconds);
MvcDeadline mvc_deadlineIn(int64_t milliseconds);
int mvc_deadlineExpired(MvcDeadline deadline);
int64_t mvc_deadlineLeftMs(MvcDeadline deadline);

/*
 * Requests sent on a link whose confirmations may still come, oldest first: a late or broken
 * confirmation leaves its request here until the confirmation of a later one shows that
 * everything before it has been read (the adapter answers in order). It belongs to the port or
 * connection number, so it outlives a close and reopen.
 */
#define MVC_UNANSWERED_KEPT 8

typedef struct MvcLinkSync
{
    uint8_t count;
    uint8_t commands[MVC_UNANSWERED_KEPT];
} MvcLinkSync;

/*
 * A byte stream under the telegrams: exact-length send and receive; a receive that takes
 * whatever arrives within a wait; how long the start of a confirmation may take; the link's
 * record of unanswered requests (null while the link is not open); discarding what has arrived
 * but was not read (best effort, no result); close.
 */
typedef struct MvcTransport
{
    int16_t (*send)(uint16_t link, const uint8_t *data, uint16_t count, char *errorText);
    int16_t (*receive)(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText);
    /* Waits at most waitMs for the first byte; *received (maybe 0) says how many came. */
    int16_t (*receiveSome)(uint16_t link, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                           uint16_t *received, char *errorText);
    unsigned (*answerWaitMs)(uint16_t link);
    /* Writes the message of a receive that ran out of time and returns its result. */
    int16_t (*noAnswer)(uint16_t link, char *errorText);
    MvcLinkSync *(*syncOf)(uint16_t link);
    void (*discardInput)(uint16_t link);
    int16_t (*close)(uint16_t link, char *errorText);
} MvcTransport;

/* The transport of a link number: the COM port below 128, the network from 128 on; while
 * MAVROCOMM_TRACE names a file, the trace's, which passes every call on to that one. */
const MvcTransport *mvc_transportFor(uint16_t link);
const MvcTransport *mvc_plainTransportFor(uint16_t link);

/* The telegram trace (trace.c): the file that MAVROCOMM_TRACE names (null when it names none),
 * and the transport that writes every telegram there. */
const char *mvc_traceFile(void);
extern const MvcTransport mvc_traceTransport;
/* Replaces the transport of links from 128 on; null restores the built-in one. */
void mvc_setNetworkTransport(const MvcTransport *transport);

/* COM ports (comport.c). */
int16_t comm_OpenPort(uint8_t port, uint16_t timeoutMs, char *errorText);
int16_t comm_ClosePort(uint8_t port, char *errorText);
int16_t comm_ReadPort(uint8_t port, uint8_t *buffer, uint16_t count, char *errorText);
int16_t comm_WritePort(uint8_t port, const uint8_t *buffer, uint16_t count, char *errorText);
/* Discards the input that has arrived on an open port; nothing happens for a closed one. */
void comm_DiscardPortInput(uint8_t port);
int16_t mvc_readPortSome(uint8_t port, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                         uint16_t *received, char *errorText);
unsigned mvc_portAnswerWaitMs(uint8_t port);
int16_t mvc_portTimedOut(uint8_t port, char *errorText);
MvcLinkSync *mvc_portSync(uint8_t port);
/* Whether a port holds a live link of this process (or another thread is opening it). */
int mvc_portHoldsLink(uint8_t port);
/* An open port whose link the caller never got (a connect that failed after the open): the next
 * open of the port may close it. */
void mvc_leavePortOpen(uint8_t port);

/* Telegrams (transact.c). */
uint8_t comm_Checksum6(uint8_t channelBits, uint8_t code, const uint8_t *payload, uint16_t length);
/*
 * Result: the confirmation's payload length, copied to response. A request that cannot be
 * repeated safely (an ISDU start, an event read, a device-side fetch, event or answer) is not
 * sent again once an attempt may have reached the adapter; mvc_transact tells its caller how
 * far the last attempt got.
 */
int16_t comm_Transact(uint16_t link, uint8_t command, const uint8_t *request,
                      uint16_t requestLength, uint8_t *response, uint16_t responseCapacity,
                      uint8_t retries, char *errorText);

typedef enum MvcDelivery
{
    MVC_NOT_SENT,    /* the request did not go out */
    MVC_UNCONFIRMED, /* it went out, and no byte came back */
    MVC_GARBLED,     /* bytes came back that are no whole telegram: the adapter had it */
    MVC_DAMAGED,     /* a whole telegram with a wrong checksum came back */
    MVC_CONFIRMED    /* a well-formed confirmation, maybe a refusal */
} MvcDelivery;

typedef struct MvcOutcome
{
    MvcDelivery delivery;
    uint16_t length; /* payload bytes in response, also of a damaged confirmation */
} MvcOutcome;

int16_t mvc_transact(uint16_t link, uint8_t command, const uint8_t *request, uint16_t requestLength,
                     uint8_t *response, uint16_t responseCapacity, uint8_t retries,
                     MvcOutcome *outcome, char *errorText);
int16_t comm_WriteParameter(uint16_t link, uint8_t id, const uint8_t *value, uint16_t valueLength,
                            char *errorText);
int16_t comm_FindInterface(uint8_t firstPort, uint8_t lastPort, char *errorText);

/*
 * Finds an adapter in the port range, opens it for work, sets the host link state 5 when
 * announceHost (result ignored) and the interface mode. Result: the port number; a failed
 * mode write is returned with the port left open.
 */
int16_t mvc_connectPort(uint8_t firstPort, uint8_t lastPort, uint8_t mode, int announceHost,
                        char *errorText);
/* The same over TCP; a failed mode write closes the connection again. */
int16_t mvc_connectTcp(const EnetAdapter *adapter, uint16_t timeoutMs, uint8_t mode,
                       int announceHost, char *errorText);

/* Adapter parameters (transact.c), all with MVC_RETRIES. */
int16_t mvc_writeByteParameter(uint16_t link, uint8_t id, uint8_t value, char *errorText);
int16_t mvc_readParameter(uint16_t link, uint8_t id, uint8_t *value, uint16_t capacity,
                          char *errorText);
/* The identification block's serial number, with the given retries. */
int16_t mvc_readSerialNumber(uint16_t link, uint64_t *serialNumber, uint8_t retries,
                             char *errorText);
/* Reads a parameter that must have exactly width bytes (else -6), high byte first. */
int16_t mvc_readNumber(uint16_t link, uint8_t id, const char *name, uint16_t width, uint32_t *value,
                       char *errorText);
/* Writes a parameter; a failure's message becomes "<name>: <message> ". */
int16_t mvc_writeNamedParameter(uint16_t link, uint8_t id, const char *name, const uint8_t *value,
                                uint16_t valueLength, char *errorText);
int16_t mvc_writeNamedNumber(uint16_t link, uint8_t id, const char *name, uint32_t value,
                             uint16_t width, char *errorText);

/* Status reads and waits (status.c); command is the master's or the device side's status. */
typedef int (*MvcStatusCondition)(uint8_t status, const void *context);
/* One status transaction into a buffer of MVC_STATUS_CAPACITY; no byte at all gives -6. */
int16_t mvc_readStatus(uint16_t link, uint8_t command, uint8_t *buffer, char *errorText);
/*
 * Polls the status every 2 ms during the first 50 ms, then every 50 ms, until the condition
 * holds (0), the deadline passes (1), or a status read fails (its result). The deadline is
 * checked before each poll.
 */
int16_t mvc_waitForStatus(uint16_t link, uint8_t command, int64_t timeoutMs,
                          MvcStatusCondition condition, const void *context, char *errorText);
/* Conditions on the bits of the status byte given by context (a uint8_t mask). */
int mvc_statusBitsClear(uint8_t status, const void *context);
int mvc_statusBitsSet(uint8_t status, const void *context);
int mvc_statusNever(uint8_t status, const void *context);
/* The status byte into *status and the process data after it into pdBuffer; -3 with
 * tooSmallFormat (capacity, length) when they do not fit, the status byte stored. */
int16_t mvc_getStatus(uint16_t link, uint8_t command, uint8_t *status, uint8_t *pdBuffer,
                      uint16_t capacity, const char *tooSmallFormat, char *errorText);

/* TCP connections (network.c); link numbers 128 to 255. */
int mvc_isNetworkStarted(void);
int16_t mvc_networkNotStarted(char *errorText);
int16_t enet_Open(const EnetAdapter *adapter, uint16_t timeoutMs, char *errorText);
int16_t enet_Close(uint16_t link, char *errorText);
int16_t enet_Send(uint16_t link, const uint8_t *data, uint16_t count, char *errorText);
int16_t enet_Receive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText);
int16_t mvc_enetReceiveSome(uint16_t link, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                            uint16_t *received, char *errorText);
unsigned mvc_enetAnswerWaitMs(uint16_t link);
int16_t mvc_enetTimedOut(uint16_t link, char *errorText);
MvcLinkSync *mvc_enetSync(uint16_t link);
void enet_DiscardInput(uint16_t link);

/* The network search (search.c). */
#define MVC_DISCOVERY_PORT 30718
#define MVC_DISCOVERY_ANSWER_MIN 30
#define MVC_DISCOVERY_MAC_OFFSET 24
/*
 * Checks one discovery answer from sender and fills the address, port and MAC of record.
 * 0 when it is an answer; -1 (nothing written) when it is too short.
 */
int16_t mvc_parseDiscoveryAnswer(const uint8_t *answer, size_t length, const char *sender,
                                 EnetAdapter *record);

#ifdef __cplusplus
}
#endif

#endif
