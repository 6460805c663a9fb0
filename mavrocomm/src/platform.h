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
/* Writes up to count bytes, giving up after (t / 5) * count + t ms. */
int mvc_osSerialWrite(MvcSerialHandle handle, const uint8_t *buffer, size_t count,
                      unsigned timeoutMs, size_t *transferred);
/* Releases the handle even when an error is reported. */
int mvc_osSerialClose(MvcSerialHandle handle);

/* The process's monotonic clock in milliseconds, and a sleep. */
int64_t mvc_osClockMs(void);
void mvc_osSleepMs(unsigned milliseconds);

/* Describes an operating-system error number into buffer. */
void mvc_osErrorText(int osError, char *buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
