/*
 * Fuzz target for the parsing of adapter confirmations: the input is the byte stream the
 * adapter sends back, read through an in-memory link by the transaction and by the master
 * operations that decode confirmation payloads. The first two bytes choose the operation and
 * the caller's buffer capacity (or retries).
 */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"

#define MEMORY_LINK 128
#define GUARD 0xA5
#define GUARD_SIZE 16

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

static void check(int condition)
{
    if (!condition) {
        abort();
    }
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const uint8_t operation = data[0] % 7;
    const uint8_t argument = data[1];
    stream = data + 2;
    streamLeft = size - 2;
    mvc_setNetworkTransport(&memoryTransport);

    char text[MAVROCOMM_ERROR_TEXT_SIZE];
    memset(text, 'x', sizeof text);
    uint8_t buffer[256 + GUARD_SIZE];
    memset(buffer, GUARD, sizeof buffer);
    const uint16_t capacity = argument;
    uint16_t isduError = 0;
    uint8_t status = 0;
    int16_t result = 0;
    int16_t limit = (int16_t)capacity;

    switch (operation) {
    case 0: {
        const uint8_t id = 0x05;
        result = comm_Transact(MEMORY_LINK, 0x12, &id, 1, buffer, capacity, argument & 3, text);
        break;
    }
    case 1:
        result = mst_GetStatus(MEMORY_LINK, &status, buffer, capacity, text);
        break;
    case 2:
        result = mst_GetReadODRsp(MEMORY_LINK, buffer, capacity, &isduError, text);
        break;
    case 3:
        result = mst_GetWriteODRsp(MEMORY_LINK, &isduError, text);
        limit = 0;
        break;
    case 4: {
        MstConfig config;
        memset(&config, 0x5A, sizeof config);
        result = mst_GetConfig(MEMORY_LINK, &config, text);
        if (config.serialNumberLength <= 16) {
            check(memchr(config.serialNumber, 0, sizeof config.serialNumber) != NULL);
        }
        limit = 0;
        break;
    }
    case 5:
        result = mst_GetGadgetID(MEMORY_LINK, buffer, text);
        limit = 0;
        break;
    default:
        result = mst_StartReadOD(MEMORY_LINK, 0x1234, 1, text);
        limit = 0;
        break;
    }

    mvc_setNetworkTransport(NULL);
    check(result >= MAVROCOMM_ERROR_PROTOCOL && result <= limit);
    /* Every failure leaves a terminated message. */
    if (result < 0) {
        check(memchr(text, 0, sizeof text) != NULL && text[0] != 'x');
    }
    /* Nothing is written past the capacity the caller gave. */
    const size_t used = operation <= 2 ? capacity : (operation == 5 ? 1 : 0);
    for (size_t i = used; i < sizeof buffer; ++i) {
        check(buffer[i] == GUARD);
    }
    return 0;
}
