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

static const MvcTransport memoryTransport = {memorySend, memoryReceive, memoryDiscardInput,
                                             memoryClose};

void memoryLinkOpen(const uint8_t *bytes, size_t size)
{
    stream = bytes;
    streamLeft = size;
    mvc_setNetworkTransport(&memoryTransport);
}

void memoryLinkClose(void)
{
    mvc_setNetworkTransport(NULL);
}

void check(int condition)
{
    if (!condition) {
        abort();
    }
}
