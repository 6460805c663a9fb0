#ifndef MAVROCOMM_H
#define MAVROCOMM_H

/*
 * mavrocomm: the mavroInterface adapter as an IO-Link master (mst_), as an IO-Link device
 * toward an external master (dev_) and in direct mode (dm_), over a COM port or, for network
 * adapters found with enet_Search, over TCP.
 *
 * The adapter is reached through a link: a COM port (link numbers 0 to 127) or a TCP
 * connection (128 to 255). Every operation is one or more request/confirmation telegram
 * exchanges, in places with a polling wait on the status: during the first 50 ms of the wait
 * it pauses 2 ms after each of the first two polls, then nine times the line time of a status
 * exchange at 115200 baud (6 ms for a status without process data), so that a longer wait's
 * polls take at most a tenth of the serial line; then it polls every 50 ms.
 *
 * Error handling
 *   Every function returns a signed 16-bit result: 0 or a count on success, one of the
 *   MAVROCOMM_ERROR_* codes (negative) on failure. The last argument is the caller's error
 *   text buffer of at least MAVROCOMM_ERROR_TEXT_SIZE bytes; a failing step writes one
 *   NUL-terminated message into it (at most 255 characters), replacing what was there. After
 *   a success the buffer is empty (an attempt that failed on the way leaves nothing behind).
 *   A null buffer is allowed and gets no message. Where the operating system gave a reason,
 *   it follows the message in parentheses.
 *
 *   Every function that exchanges telegrams can, besides the failures its own comment names,
 *   end with the failure of a telegram, after up to three retries where one may help:
 *     -4  a COM port that is not open ("Invalid com port ('%s') handle.");
 *     -1  a TCP link that is not open ("Wrong TCP connection number %d"), any link from 128
 *         on before enet_Startup ("Can not perform any network operation without
 *         enet_Startup"), a TCP send or receive that failed, ran out of time or found the
 *         connection closed;
 *     -5  a COM port read or write failed or ran out of time;
 *     -3  a confirmation longer than the function's buffer (its bytes are read away);
 *     -6  a checksum error, a length byte below 2, an error-channel confirmation ("MVI
 *         communication error code ('0x%04X')."), a wrong channel or confirmation code.
 *
 * Retries and the link in step
 *   A request is sent again after a failed attempt only where that cannot do harm. An ISDU
 *   start, an event read and the device side's request fetch, event and answer are not sent
 *   again once they may have reached the adapter: a start whose confirmation came back broken,
 *   or that went unanswered while the status then shows an ISDU under way, counts as started;
 *   an event read is never repeated (see mst_ReadEvent).
 *   The stream carries no sequence numbers. After a confirmation that came late, broken or not
 *   at all, the link is out of step until a probe (a status or identification read whose
 *   answer cannot be mistaken for one still on its way) has been answered; everything before
 *   that answer is discarded. This happens before the next request, also after the port has
 *   been closed and opened again; the probe is the adapter's only extra telegram.
 *
 * Time limits
 *   A COM port read of n bytes gives up after (t / 5) * n + 4 * t ms, or t ms after the last
 *   byte (t: 200 during the search, 1000 for a connection). Reading away an oversized payload
 *   of n bytes waits at most 100 + n / 5 ms; waiting for a probe's answer at most a header's
 *   read time ((t / 5) * 3 + 4 * t ms on a COM port). Every TCP send and receive ends within
 *   the connection's time-out as a whole, however the peer spreads its bytes.
 *
 * Thread safety
 *   The library starts no threads and takes no locks. One link must be used from one thread
 *   at a time; different links may be used from different threads. Opening, closing and
 *   searching on any thread are safe beside links in use on others: a TCP open takes its
 *   connection entry before it connects, and a COM port search passes over the ports that hold
 *   a live link of this process. The table of open ports and of port device paths is
 *   process-wide.
 *
 * Memory
 *   Nothing is allocated across this interface: all buffers belong to the caller and are
 *   not kept after a call returns. Pointer arguments must be valid unless said otherwise.
 *
 * Debugging
 *   While the environment variable MAVROCOMM_TRACE names a file, every telegram of every link
 *   is appended to it, one line each, in the format of the simulated adapter's trace (mavrosim
 *   --trace), so that the two can be laid side by side: the local time with milliseconds, ">"
 *   for a request or "<" for a confirmation, the telegram's bytes in hexadecimal, and in
 *   parentheses the link number and what went wrong, if anything:
 *     2027-01-03 09:15:02.117 > 03 51 12 01  (link 9)
 *     2027-01-03 09:15:02.118 < 03 79 92 01  (link 9)
 *     2027-01-03 09:15:03.322 < (link 9, no confirmation)
 *   A request is stamped just before its first byte goes out, a confirmation when its first byte
 *   has come. The notes are "no confirmation" (not a byte came in time), "incomplete" (the bytes
 *   that came of a telegram that did not come whole), "checksum error", "too short" and "write
 *   failed: <message>" (a request that did not go out, or not whole). The probes that bring a
 *   link back in step appear as the requests they are. Bytes that the library discards unread
 *   before a request, and the UDP datagrams of enet_Search, are not traced. The variable is read
 *   at every telegram and the file is opened for each line, so several links and processes can
 *   share it; set the variable before the process starts or before any link is in use (the
 *   environment must not change while other threads read it). A file that cannot be written is
 *   passed over: tracing never changes a result.
 *
 * COM ports on Linux
 *   COM port number n is the device "/dev/ttyUSB<n>" unless comm_SetPortDevice() gave it
 *   another path. The port is opened exclusively (TIOCEXCL and an advisory flock), at
 *   115200 baud, 8N1, without flow control.
 */

#include <stdbool.h>
#include <stdint.h>

/* The library's version; mst_GetVersion reports major and minor. */
#define MAVROCOMM_VERSION_MAJOR 2
#define MAVROCOMM_VERSION_MINOR 0
#define MAVROCOMM_VERSION_PATCH 0

#if defined(mavrocomm_EXPORTS)
#define MAVROCOMM_API __attribute__((visibility("default")))
#else
#define MAVROCOMM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results. */
#define MAVROCOMM_OK 0
/* An awaited answer did not come in time, or a confirmation carried no data. */
#define MAVROCOMM_ERROR_NO_ANSWER (-1)
/* No adapter answered in the searched range of COM ports. */
#define MAVROCOMM_ERROR_NOT_FOUND (-2)
/* A receive buffer (the caller's or the library's) is too small for the data. */
#define MAVROCOMM_ERROR_BUFFER_TOO_SMALL (-3)
/* Port number out of range, no open handle, data too long. */
#define MAVROCOMM_ERROR_INVALID_ARGUMENT (-4)
/* An operating-system call failed or timed out, a sensor ISDU error, a state change that
 * did not happen in time. */
#define MAVROCOMM_ERROR_FAILED (-5)
/* Checksum, error-channel or wrong confirmation, wrongly sized data, value out of range. */
#define MAVROCOMM_ERROR_PROTOCOL (-6)

/* Size of the caller's error text buffer. */
#define MAVROCOMM_ERROR_TEXT_SIZE 256

/* Highest COM port number; link numbers from 128 on are TCP connections. */
#define MAVROCOMM_MAX_COM_PORT 127

/* Bits of the master status byte (mst_GetStatus). */
#define MST_STATUS_PORT_STATE_MASK 0x07u /* state of the adapter's IO-Link port */
#define MST_STATUS_PD_OUT_INVALID 0x08u  /* process data output marked invalid */
#define MST_STATUS_PD_IN_INVALID 0x10u   /* process data input marked invalid */
#define MST_STATUS_EVENT_PENDING 0x20u   /* an event of the sensor waits to be fetched */
#define MST_STATUS_ISDU_BUSY 0x40u       /* an ISDU request is still being processed */
#define MST_STATUS_PD_OUT_PENDING 0x80u  /* new process data output not yet sent */

/* Largest ISDU write (mst_StartWriteOD, mst_WriteOD). */
#define MST_MAX_ISDU_WRITE_LENGTH 232

/* Serial number of MstConfig: at most 16 characters and the terminating NUL. */
#define MST_SERIAL_NUMBER_SIZE 17

/* The 32-bit enumerations of MstConfig; only the low byte goes to the adapter. */
typedef enum MstRevisionId
{
    MST_REVISION_ID_1_0 = 0x10,
    MST_REVISION_ID_1_1 = 0x11,
    MST_REVISION_ID_FORCE_32BIT = 0x7FFFFFFF
} MstRevisionId;

typedef enum MstInspectionLevel
{
    MST_INSPECTION_NO_CHECK = 0,
    MST_INSPECTION_TYPE_COMPATIBLE = 1,
    MST_INSPECTION_IDENTICAL = 2,
    MST_INSPECTION_FORCE_32BIT = 0x7FFFFFFF
} MstInspectionLevel;

typedef enum MstBaudrate
{
    MST_BAUDRATE_COM1 = 0,
    MST_BAUDRATE_COM2 = 1,
    MST_BAUDRATE_COM3 = 2,
    MST_BAUDRATE_FORCE_32BIT = 0x7FFFFFFF
} MstBaudrate;

typedef enum MstDsActivationState
{
    MST_DS_ACTIVATION_FORCE_32BIT = 0x7FFFFFFF
} MstDsActivationState;

/* The adapter's IO-Link master configuration (mst_GetConfig, mst_SetConfig). */
typedef struct MstConfig
{
    uint16_t stackVersion;           /* read only: master stack firmware version */
    uint16_t cycleTimeOperate;       /* 0.1 ms units, at most 1328 */
    uint16_t restOfCycleTimeOperate; /* 0.1 ms units, at most 1328 */
    MstRevisionId revisionId;        /* IO-Link revision the master expects */
    MstInspectionLevel inspectionLevel;
    uint16_t vendorId;
    uint32_t deviceId; /* at most 0xFFFFFF */
    uint16_t functionId;
    char serialNumber[MST_SERIAL_NUMBER_SIZE]; /* NUL-terminated */
    uint8_t serialNumberLength;                /* at most 16 */
    MstBaudrate realBaudrate;                  /* read only: IO-Link transmission rate in use */
    MstDsActivationState dsActivationState;
    bool dsUploadEnable;
    bool dsDownloadEnable;
} MstConfig;

/* Writes the library version (2.0). Always 0. */
MAVROCOMM_API int16_t mst_GetVersion(uint16_t *major, uint16_t *minor);

/*
 * Searches COM ports firstPort..lastPort for an adapter (reading its interface mode with a
 * 200 ms time-out), opens the first that answers with a 1000 ms time-out, sets the host link
 * state 5 (result ignored) and master mode. Ports that hold a live link of this process are
 * passed over. Result: the link number (the port number). -2 "MVI hasn't been found inside
 * [COM%d..COM%d]." when no adapter answered (also for an empty range); -5 when the found port
 * cannot be opened again; when the master mode write fails its result is returned and the
 * port stays open (the next search of that port frees it).
 */
MAVROCOMM_API int16_t mst_Connect(uint8_t firstPort, uint8_t lastPort, char *errorText);

/* Reads the adapter kind (adapter parameter 0x08). A confirmation without exactly one byte
 * gives -6 and leaves *gadgetId unchanged. */
MAVROCOMM_API int16_t mst_GetGadgetID(uint16_t link, uint8_t *gadgetId, char *errorText);

/* Reads the master configuration parameter by parameter; fields read before a failure keep
 * their new values. A value of the wrong width, a serial number length above 16 or one that
 * does not match the characters received gives -6. */
MAVROCOMM_API int16_t mst_GetConfig(uint16_t link, MstConfig *config, char *errorText);

/* Checks and writes the configurable fields in order, stopping at the first failure: -6 for
 * a cycle time above 1328, a device id above 0xFFFFFF or a serial number length above 16,
 * each before its write; else a failing write's result with "<name>: <message> ". */
MAVROCOMM_API int16_t mst_SetConfig(uint16_t link, const MstConfig *config, char *errorText);

/* Sends the port power control value unchanged. Fails only as its telegram does. */
MAVROCOMM_API int16_t mst_PowerControl(uint16_t link, uint8_t value, char *errorText);

/*
 * Reads the status once, sends the operating mode, and with a state pointer waits up to 10 s
 * for port state expectedState (storing the state of every poll in *state; 500 ms more after
 * a match for mode 0). -5 "The state hasn't changed during timeout (10 sec)." when the state
 * did not come in time; -6 "Zero bytes has been received." for an empty status. state may be
 * null.
 */
MAVROCOMM_API int16_t mst_SetOperatingMode(uint16_t link, uint8_t mode, uint8_t expectedState,
                                           uint8_t *state, char *errorText);

/*
 * Reads the master status: *status receives the status byte, pdBuffer the process data input.
 * Result: the number of process data bytes; -3 when they exceed capacity (the status byte is
 * stored all the same), -6 for an empty confirmation.
 */
MAVROCOMM_API int16_t mst_GetStatus(uint16_t link, uint8_t *status, uint8_t *pdBuffer,
                                    uint16_t capacity, char *errorText);

/* Sends process data output and waits up to 2 s until the adapter has passed it on (-5 at
 * the deadline; -6 for an empty status). */
MAVROCOMM_API int16_t mst_SetPDValue(uint16_t link, const uint8_t *data, uint16_t count,
                                     char *errorText);

/* Sends the sensor's MasterCommand (1: ProcessDataOutputOperate, else DeviceOperate) and
 * waits up to 2 s for the output validity bit to follow (-5 at the deadline, always for a
 * value other than 0 and 1; -6 for an empty status). */
MAVROCOMM_API int16_t mst_SetPDValidity(uint16_t link, uint8_t valid, char *errorText);

/* Starts an ISDU read of the sensor and reads the status once (-6 for an empty status). The
 * start is sent again only when it cannot have taken effect (see Retries above). */
MAVROCOMM_API int16_t mst_StartReadOD(uint16_t link, uint16_t index, uint8_t subindex,
                                      char *errorText);

/* Waits up to 5 s for the ISDU request to finish (-1 at the deadline; -6 for an empty
 * status). */
MAVROCOMM_API int16_t mst_WaitODRsp(uint16_t link, char *errorText);

/*
 * Fetches the ISDU read result. Result: the number of data bytes. A sensor ISDU error gives
 * -5 and stores the code (error code high, additional code low) in *isduError, which is
 * written only then. An empty result gives -1, data longer than capacity -3.
 */
MAVROCOMM_API int16_t mst_GetReadODRsp(uint16_t link, uint8_t *data, uint16_t capacity,
                                       uint16_t *isduError, char *errorText);

/* mst_StartReadOD, mst_WaitODRsp and mst_GetReadODRsp; stops at the first failure. */
MAVROCOMM_API int16_t mst_ReadOD(uint16_t link, uint16_t index, uint8_t subindex, uint8_t *data,
                                 uint16_t capacity, uint16_t *isduError, char *errorText);

/* Starts an ISDU write of at most MST_MAX_ISDU_WRITE_LENGTH bytes (else -4, nothing sent)
 * and reads the status once. The start is sent again only when it cannot have taken effect:
 * a write the sensor took ends as a success even when its start's confirmation broke. */
MAVROCOMM_API int16_t mst_StartWriteOD(uint16_t link, uint16_t index, uint8_t subindex,
                                       const uint8_t *data, uint16_t count, char *errorText);

/* Fetches the ISDU write result; a sensor ISDU error gives -5 and stores its code, an empty
 * result -1. */
MAVROCOMM_API int16_t mst_GetWriteODRsp(uint16_t link, uint16_t *isduError, char *errorText);

/* mst_StartWriteOD, mst_WaitODRsp and mst_GetWriteODRsp; stops at the first failure. */
MAVROCOMM_API int16_t mst_WriteOD(uint16_t link, uint16_t index, uint8_t subindex,
                                  const uint8_t *data, uint16_t count, uint16_t *isduError,
                                  char *errorText);

/*
 * Waits up to 1 s for a pending event (-1 at the deadline) and fetches it. A confirmation of
 * fewer than three bytes gives -6 and leaves both outputs unchanged. The read is never sent
 * again, since the adapter hands each event over once and a second read would take the next:
 *   - a confirmation of three bytes with a wrong checksum gives -6, and the outputs get the
 *     event as it came (it may be damaged; the adapter no longer holds it), the message
 *     ending "The adapter has handed over the event 0x%02X 0x%04X, which may be damaged.";
 *   - a read that went unanswered gives the receive's failure, the message ending "An event
 *     is still waiting to be read." when the status still shows one (the next call reads
 *     it), else "The adapter has handed the event over; it is lost.".
 */
MAVROCOMM_API int16_t mst_ReadEvent(uint16_t link, uint8_t *qualifier, uint16_t *code,
                                    char *errorText);

/* Resets the adapter's parameters to their defaults. Fails only as its telegram does. */
MAVROCOMM_API int16_t mst_ResetParameters2Default(uint16_t link, char *errorText);

/* Reboots the adapter. Fails only as its telegram does. */
MAVROCOMM_API int16_t mst_Reboot(uint16_t link, char *errorText);

/* Sets mode 0 and host link state 0 (results ignored) and closes the link. Result: the
 * close's: -4 for a COM port that is not open, -5 when closing it failed (the entry is freed
 * all the same), 0 for a TCP entry that is already free, -1 for a number past 255 or before
 * enet_Startup. */
MAVROCOMM_API int16_t mst_Disconnect(uint16_t link, char *errorText);

/*
 * Sets the device path of COM port number port (0 to 127; else -4). A null or empty path
 * gives the port its default "/dev/ttyUSB<port>" again; a path of 256 characters or more is
 * refused with -4. While the port is open its path cannot change: another path is refused
 * with -4 and the open link is kept; the path it already has is accepted (0). A new path
 * forgets what the port's old device still owed (see Retries above).
 */
MAVROCOMM_API int16_t comm_SetPortDevice(uint8_t port, const char *devicePath, char *errorText);

/* ---- Network adapters: UDP discovery and links over TCP (link numbers 128 to 255) ---- */

/* TCP port of a network adapter. */
#define ENET_ADAPTER_PORT 10001
/* Simultaneous TCP connections; link number 128 + k names connection k. */
#define ENET_MAX_CONNECTIONS 128
/* Dotted IPv4 address: at most 15 characters (16 allowed) and the NUL. */
#define ENET_ADDRESS_SIZE 17
/* "AA:BB:CC:DD:EE:FF" and the NUL. */
#define ENET_MAC_SIZE 18

/* One network adapter found by enet_Search. */
typedef struct EnetAdapter
{
    char address[ENET_ADDRESS_SIZE];      /* the adapter's IPv4 address, NUL-terminated */
    uint16_t port;                        /* its TCP port, ENET_ADAPTER_PORT */
    char mac[ENET_MAC_SIZE];              /* six upper-case hex bytes separated by colons */
    uint64_t serialNumber;                /* read over TCP (comm_ReadSerialNumber) */
    char localAddress[ENET_ADDRESS_SIZE]; /* the local interface address it answered on */
} EnetAdapter;

/*
 * Starts the network layer: every connection entry free, the started flag set. Always 0 on
 * POSIX; -1 where the platform's socket layer cannot start. Until it has succeeded, every
 * network function fails with -1 "Can not perform any network operation without enet_Startup".
 */
MAVROCOMM_API int16_t enet_Startup(char *errorText);

/* Closes every open TCP connection, frees every entry and clears the started flag. Always 0. */
MAVROCOMM_API int16_t enet_Cleanup(void);

/*
 * Reads the adapter's 64-bit serial number: bytes 2 to 9 of its identification block (adapter
 * parameter 0x05), high byte first. A block of any length but 24 bytes gives -1.
 */
MAVROCOMM_API int16_t comm_ReadSerialNumber(uint16_t link, uint64_t *serialNumber, char *errorText);

/*
 * Searches every local IPv4 interface that is up and not loopback (addresses starting with
 * "127." skipped) by a UDP broadcast (00 01 00 F6 to port 30718) and keeps, in records, up to
 * capacity adapters whose answer (at least 30 bytes; a shorter one ends the search on that
 * interface) came within timeoutMs of the broadcast (one deadline per interface; 0 counts as
 * 1 ms) and which accepted a TCP connection and gave their serial number before that deadline
 * (one read, no retry), so that an interface takes no longer than timeoutMs whatever the
 * adapters do. *found receives how
 * many were kept; records from *found on are not meaningful, and none past capacity is
 * written. Failures, all -1: not started (message above); the interface list failed ("Get
 * network adapters failed with error code %d", "Memory allocation failed for network
 * adapters"); no IPv4 interface at all ("No network adapters were found"); nothing found
 * ("No mavroInterface network connections are found").
 */
MAVROCOMM_API int16_t enet_Search(EnetAdapter *records, uint8_t capacity, uint8_t *found,
                                  uint16_t timeoutMs, char *errorText);

/*
 * Opens a TCP connection to adapter->address (read only up to its bound) and adapter->port
 * with send and receive time-outs of timeoutMs (0 counts as 1 ms; each send and receive as a
 * whole, see Time limits), sets the host link state 5
 * (result ignored) and master mode. Result: the link number, 128 to 255. Failures, -1 unless
 * said: not started; all ENET_MAX_CONNECTIONS in use ("Maximum connection number 128 is
 * exceeded"); "Wrong ip address %s"; the socket, its time-outs or the connection failed; the
 * master mode write failed (its result, and the connection is closed again).
 */
MAVROCOMM_API int16_t mst_EthernetConnect(const EnetAdapter *adapter, uint16_t timeoutMs,
                                          char *errorText);

/* ---- Device side: the adapter as an IO-Link device toward an external master ---- */

/*
 * The device side's configuration (dev_SetConfig, dev_GetConfig). Cycle times are in 0.1 ms.
 * A process data length counts bytes (3 to 32) when its "in bytes" flag is 1, else bits (0 to
 * 16); length 0 means none. On-request data sizes are 1, 2, 8 or 32 octets.
 */
typedef struct DevConfig
{
    uint16_t stackVersion;    /* read only: adapter parameter 0x80 */
    uint16_t masterCycleTime; /* read only: the cycle time the external master uses */
    uint16_t minCycleTime;    /* 4 to 1328 */
    MstRevisionId revisionId; /* MST_REVISION_ID_1_0 selects the revision 1.0 rules */
    uint8_t isduSupported;    /* 1: the device supports ISDU */
    uint8_t odSizePreoperate;
    uint8_t odSizeOperate;
    uint8_t pdInInBytes;
    uint8_t pdInLength;
    uint8_t pdOutInBytes;
    uint8_t pdOutLength;
    uint16_t vendorId;
    uint32_t deviceId;           /* at most 0xFFFFFF */
    MstBaudrate baudrate;        /* COM1, COM2 or COM3 */
    uint32_t isduResponseMoment; /* low byte sent */
} DevConfig;

/* Bits of the device status byte (dev_GetStatus). */
#define DEV_STATUS_PD_IN_INVALID 0x10u /* process data input marked invalid */
#define DEV_STATUS_OD_REQUEST 0x40u    /* an ISDU request of the master is waiting */
#define DEV_STATUS_PD_IN_PENDING 0x80u /* new process data input not taken over yet */

/*
 * As mst_Connect, but sets device mode (interface mode 2) and no host link state. Result: the
 * link number. -2 when no adapter answered; a failed mode write gives its result and leaves
 * the port open (the next search of that port frees it).
 */
MAVROCOMM_API int16_t dev_Connect(uint8_t firstPort, uint8_t lastPort, char *errorText);

/* As mst_EthernetConnect, but sets device mode; a failed mode write closes the connection
 * again and gives its result. */
MAVROCOMM_API int16_t dev_EthernetConnect(const EnetAdapter *adapter, uint16_t timeoutMs,
                                          char *errorText);

/* Sets the ISDU response moment to 0 and closes the link in any case. Result: the write's
 * failure if it failed, else the close's result (-4 for a COM port that is not open). */
MAVROCOMM_API int16_t dev_Disconnect(uint16_t link, char *errorText);

/*
 * Checks the configuration and writes the direct parameter page (parameter 0x81), the baud
 * rate (0x82) and the ISDU response moment (0x83). A process data direction of length 0 gets
 * its "in bytes" flag cleared. Every check failure is -4 with its message, and nothing is
 * sent: process data lengths out of range, an on-request size other than 1, 2, 8, 32 (for
 * revision 1.0 without process data: 1 or 2), a minimum cycle time below 0.4 ms, above
 * 132.8 ms or below what the configuration needs at the baud rate, a baud rate above 2, a
 * device id above 0xFFFFFF. A failing write gives its result with "<name>: <message> ".
 */
MAVROCOMM_API int16_t dev_SetConfig(uint16_t link, DevConfig *config, char *errorText);

/*
 * Reads the configuration back (0x80, 0x86, 0x82, 0x83, 0x81), filling config as it goes. A
 * value of the wrong width or an operate M-sequence code 2 or 3 gives -6, a reserved cycle
 * time base (3) -4.
 */
MAVROCOMM_API int16_t dev_GetConfig(uint16_t link, DevConfig *config, char *errorText);

/*
 * Reads the device status: *status receives the status byte, pdBuffer the external master's
 * process data output. Result: its length; -3 when it exceeds capacity (the status byte is
 * stored all the same), -6 for an empty confirmation.
 */
MAVROCOMM_API int16_t dev_GetStatus(uint16_t link, uint8_t *status, uint8_t *pdBuffer,
                                    uint16_t capacity, char *errorText);

/*
 * Sets the process data input (at most 32 bytes, else -4 and nothing sent), valid when valid
 * is 1, and waits up to 2 s until the adapter has taken it over with that validity (-5 at
 * the deadline).
 */
MAVROCOMM_API int16_t dev_SetPDIn(uint16_t link, const uint8_t *data, uint16_t count, uint8_t valid,
                                  char *errorText);

/* Sends an event of the device side and reads the device status once (-6 for an empty
 * status). */
MAVROCOMM_API int16_t dev_SendEvent(uint16_t link, uint8_t qualifier, uint16_t code,
                                    char *errorText);

/*
 * Waits up to 6 s for an ISDU request of the external master (-1 at the deadline) and fetches
 * it: its kind, index, subindex, for kinds 1 and 3 an extra 16-bit value (else 0), and its
 * data into buffer. Result: the number of data bytes. A record shorter than 4 bytes (6 for
 * kinds 1 and 3) gives -6 and no output is written; data longer than capacity give -4 with
 * the other outputs written.
 */
MAVROCOMM_API int16_t dev_GetODRequest(uint16_t link, uint8_t *kind, uint16_t *index,
                                       uint8_t *subindex, uint8_t *buffer, uint16_t capacity,
                                       uint16_t *extra, char *errorText);

/* Answers the master's ISDU request: kinds 1 and 3 carry extra, every other kind the data (at
 * most 232 bytes, else -4 and nothing sent). */
MAVROCOMM_API int16_t dev_ODResponse(uint16_t link, uint8_t kind, const uint8_t *data,
                                     uint16_t count, uint16_t extra, char *errorText);

/* Removes every ISDU entry of the device side. Fails only as its telegram does. */
MAVROCOMM_API int16_t dev_RemoveAllISDU(uint16_t link, char *errorText);

/*
 * Adds an ISDU entry (access flags: bits 1 and 2) with its initial data. More than 232 bytes,
 * or an index below 4 or equal to 12 (reserved), give -4 and nothing is sent.
 */
MAVROCOMM_API int16_t dev_AddISDU(uint16_t link, uint8_t access, uint16_t index, uint8_t subindex,
                                  const uint8_t *data, uint16_t count, char *errorText);

/* Sets an ISDU entry's value (at most 232 bytes, else -4 and nothing sent). */
MAVROCOMM_API int16_t dev_SetISDUValue(uint16_t link, uint16_t index, uint8_t subindex,
                                       const uint8_t *data, uint16_t count, char *errorText);

/* Reads an ISDU entry's value into buffer. Result: its length; -3 when it exceeds capacity
 * (an entry the adapter does not have is an error-channel confirmation, -6). */
MAVROCOMM_API int16_t dev_GetISDUValue(uint16_t link, uint16_t index, uint8_t subindex,
                                       uint8_t *buffer, uint16_t capacity, char *errorText);

/* ---- Direct mode: raw bytes through the adapter, no telegrams ---- */

/* Sets the direct mode speed (0 to 2, else -4 and nothing sent), then direct mode. Result:
 * the mode write's. */
MAVROCOMM_API int16_t dm_Start(uint16_t link, uint8_t speed, char *errorText);

/* Writes the two raw bytes 00 56 that end direct mode. Result: the write's. */
MAVROCOMM_API int16_t dm_Stop(uint16_t link, char *errorText);

/*
 * Sends count bytes behind a count byte and reads the answer: a length byte n and n bytes.
 * Result: n. When n exceeds capacity the n bytes are read away all the same and the result
 * is -3. A failed transfer gives its result (-5 on a COM port, -4 for a COM port that is not
 * open, -1 on TCP).
 */
MAVROCOMM_API int16_t dm_SendRecv(uint16_t link, const uint8_t *data, uint8_t count,
                                  uint8_t *buffer, uint16_t capacity, char *errorText);

#ifdef __cplusplus
}
#endif

#endif
