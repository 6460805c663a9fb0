#ifndef MAVROCOMM_FUZZ_MEMORYLINK_H
#define MAVROCOMM_FUZZ_MEMORYLINK_H

/* An in-memory link for the fuzz targets: link 128 reads the fuzzer's bytes as what the
 * adapter sent back, and whatever the library sends goes nowhere. */

#include <stddef.h>
#include <stdint.h>

#define MEMORY_LINK 128
#define GUARD 0xA5
#define GUARD_SIZE 16

/* Makes link 128 read stream (which must stay valid until memoryLinkClose), with the commands
 * whose confirmations may still come, oldest first (so that the link is first brought back in
 * step from the stream). */
void memoryLinkOpen(const uint8_t *stream, size_t size, const uint8_t *unanswered, size_t count);
void memoryLinkClose(void);

/* Aborts, so that the fuzzer reports the input, when condition is false. */
void check(int condition);

#endif
