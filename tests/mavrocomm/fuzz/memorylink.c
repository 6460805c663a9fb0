/*
 * Feeds a caller's byte array to the library through a transport table of callbacks.
 * memoryLinkOpen sets the stream and the unanswered commands, then installs the table; the receive
 * callbacks consume the stream from the front, and memoryLinkClose uninstalls the table. The state
 * is static and the link number is ignored, so one stream can be open at a time.
 */
#include "memorylink.h"

#include <stdlib.h>
#include <string.h>

#include "internal.h"

static const uint8_t *stream;
static size_t streamLeft;

static int16_t memorySend(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    (void)link;
    (void)data;
    (void)count;
    (void)errorText;
    return 0;
}

static int16_t memoryReceive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText)
{
    (void)link;
    /* All or nothing: with 3 bytes left and 5 asked for, buffer stays untouched. */
    if (streamLeft < count) {
        /* A short stream ends like a read time-out: the rest is lost. */
        streamLeft = 0;
        mvc_setError(errorText, "Read com port ('memory') data operation failed by timeout.");
        return MAVROCOMM_ERROR_FAILED;
    }
    memcpy(buffer, stream, count);
    stream += count;
    streamLeft -= count;
    return 0;
}

/* Takes what is left, up to capacity; an exhausted stream is a link that has gone quiet for
 * good, so that no wait spins. */
static int16_t memoryReceiveSome(uint16_t link, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                                 uint16_t *received, char *errorText)
{
    (void)link;
    (void)waitMs;
    *received = 0;
    if (streamLeft == 0) {
        mvc_setError(errorText, "Read com port ('memory') data operation failed by timeout.");
        return MAVROCOMM_ERROR_FAILED;
    }
    /* The cast cannot truncate, as streamLeft is below a 16-bit capacity there. With 10 bytes left
       and a capacity of 4, this takes 4 and leaves 6. */
    const uint16_t count = streamLeft < capacity ? (uint16_t)streamLeft : capacity;
    memcpy(buffer, stream, count);
    stream += count;
    streamLeft -= count;
    *received = count;
    return 0;
}

static unsigned memoryAnswerWaitMs(uint16_t link)
{
    (void)link;
    return 1000;
}

static int16_t memoryNoAnswer(uint16_t link, char *errorText)
{
    (void)link;
    mvc_setError(errorText, "Read com port ('memory') data operation failed by timeout.");
    return MAVROCOMM_ERROR_FAILED;
}

static MvcLinkSync memorySync;

static MvcLinkSync *memorySyncOf(uint16_t link)
{
    (void)link;
    return &memorySync;
}

/* The stream stands for bytes that have all arrived and were asked for: nothing to discard. */
static void memoryDiscardInput(uint16_t link)
{
    (void)link;
}

static int16_t memoryClose(uint16_t link, char *errorText)
{
    (void)link;
    (void)errorText;
    return 0;
}

/* The initializers are positional, so their order must follow the members of MvcTransport. */
static const MvcTransport memoryTransport = {memorySend,         memoryReceive,  memoryReceiveSome,
                                             memoryAnswerWaitMs, memoryNoAnswer, memorySyncOf,
                                             memoryDiscardInput, memoryClose};

void memoryLinkOpen(const uint8_t *bytes, size_t size, const uint8_t *unanswered, size_t count)
{
    stream = bytes;
    streamLeft = size;
    /* The record outlives a run; without the reset, commands left from one input would affect the
       next. */
    memorySync.count = 0;
    /* Commands beyond MVC_UNANSWERED_KEPT are dropped. With a count of 0 the pointer is not read
       and may be NULL. */
    for (size_t i = 0; i < count && i < MVC_UNANSWERED_KEPT; ++i) {
        memorySync.commands[memorySync.count++] = unanswered[i];
    }
    mvc_setNetworkTransport(&memoryTransport);
}

void memoryLinkClose(void)
{
    mvc_setNetworkTransport(NULL);
}

void check(int condition)
{
    /* Unlike assert, this stays active when NDEBUG is defined. */
    if (!condition) {
        abort();
    }
}
