#ifndef MAVROCOMM_PLATFORM_H
#define MAVROCOMM_PLATFORM_H

/*
 * What the core needs of the operating system; one implementation per platform, chosen by
 * the build. Functions return 0 on success or an operating-system error number.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef intptr_t MvcSerialHandle;

/* Opens a serial device for reading and writing, exclusively. */
int mvc_osSerialOpen(const char *devicePath, MvcSerialHandle *handle);
/* 115200 baud, 8N1, no parity check, no flow control, DTR and RTS inactive. */
int mvc_osSerialSetLine(MvcSerialHandle handle);
/* Discards pending input, then pending output. */
int mvc_osSerialPurge(MvcSerialHandle handle);
/* Discards the input that has arrived and was not read. */
int mvc_osSerialDiscardInput(MvcSerialHandle handle);
/*
 * Reads up to count bytes: gives up after (t / 5) * count + 4 * t ms in total, or when more
 * than t ms pass between two bytes. *transferred says how many arrived.
 */
int mvc_osSerialRead(MvcSerialHandle handle, uint8_t *buffer, size_t count, unsigned timeoutMs,
                     size_t *transferred);
/* Waits at most waitMs for input and reads what has arrived, up to capacity (maybe none). */
int mvc_osSerialReadSome(MvcSerialHandle handle, uint8_t *buffer, size_t capacity, unsigned waitMs,
                         size_t *transferred);
/* Writes up to count bytes, giving up after (t / 5) * count + t ms. */
int mvc_osSerialWrite(MvcSerialHandle handle, const uint8_t *buffer, size_t count,
                      unsigned timeoutMs, size_t *transferred);
/* Releases the handle even when an error is reported. */
int mvc_osSerialClose(MvcSerialHandle handle);

typedef intptr_t MvcSocket;

typedef enum MvcSocketKind
{
    MVC_SOCKET_UDP,
    MVC_SOCKET_TCP
} MvcSocketKind;

/* One IPv4 address of a local network interface, in dotted form. */
typedef struct MvcInterface
{
    char address[16];
    int isUp;
    int isLoopback;
} MvcInterface;

/* A dotted IPv4 address into network byte order. */
int mvc_osParseIPv4(const char *text, uint32_t *address);
int mvc_osSocketOpen(MvcSocketKind kind, MvcSocket *handle);
/* Binds to a local address (network byte order), any port. */
int mvc_osSocketBind(MvcSocket handle, uint32_t address);
int mvc_osSocketEnableBroadcast(MvcSocket handle);
/* Send and receive time-outs; 0 counts as 1 ms, never as "wait for ever". */
int mvc_osSocketSetTimeouts(MvcSocket handle, unsigned timeoutMs);
/* One datagram to the IPv4 broadcast address 255.255.255.255. */
int mvc_osUdpSendBroadcast(MvcSocket handle, uint16_t port, const uint8_t *data, size_t count);
/* Waits at most waitMs for one datagram (ETIMEDOUT when none came); sender gets its dotted
 * address. A longer datagram is cut to capacity. */
int mvc_osUdpReceive(MvcSocket handle, uint8_t *buffer, size_t capacity, unsigned waitMs,
                     size_t *received, char *sender, size_t senderSize);
/* Connects within timeoutMs; the socket keeps blocking transfers with its time-outs. */
int mvc_osTcpConnect(MvcSocket handle, uint32_t address, uint16_t port, unsigned timeoutMs);
/* Sends until all is sent, waitMs have passed in all (0 with *sent short) or an error comes;
 * a closed peer gives an error, never a signal. */
int mvc_osSocketSend(MvcSocket handle, const uint8_t *data, size_t count, unsigned waitMs,
                     size_t *sent);
/* Waits at most waitMs for input and receives what has arrived, up to capacity (*received 0:
 * nothing came in time); ENOTCONN when the peer has closed its side. */
int mvc_osSocketReceive(MvcSocket handle, uint8_t *buffer, size_t capacity, unsigned waitMs,
                        size_t *received);
/* Reads away, without waiting, whatever has arrived. */
void mvc_osSocketDiscardInput(MvcSocket handle);
int mvc_osSocketShutdownSending(MvcSocket handle);
int mvc_osSocketClose(MvcSocket handle);
/* The IPv4 addresses of the local interfaces, up to capacity of them. */
int mvc_osIPv4Interfaces(MvcInterface *interfaces, size_t capacity, size_t *count);

/* The process's monotonic clock in milliseconds, and a sleep. */
int64_t mvc_osClockMs(void);
void mvc_osSleepMs(unsigned milliseconds);

/* The local time as "YYYY-MM-DD HH:MM:SS.mmm", in a buffer of MVC_TIME_STAMP_SIZE bytes. */
#define MVC_TIME_STAMP_SIZE 24
void mvc_osTimeStamp(char *buffer, size_t size);
/* Appends length bytes of text to the file at path, creating it, in one write. */
int mvc_osAppendToFile(const char *path, const char *text, size_t length);

/* Describes an operating-system error number into buffer. */
void mvc_osErrorText(int osError, char *buffer, size_t size);
/* Whether an operating-system error number says that memory ran out. */
int mvc_osIsOutOfMemory(int osError);

#ifdef __cplusplus
}
#endif

#endif
