/*
 * Fuzz target for the parsing of adapter confirmations: the input is the byte stream the
 * adapter sends back, read through an in-memory link by the transaction and by the master
 * operations that decode confirmation payloads. The first two bytes choose the operation (low
 * four bits), which commands the link has left unanswered so that it is first brought back in
 * step from the stream (bits 4 to 6), and the caller's buffer capacity (or retries).
 */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "memorylink.h"

#define MAX_STREAM 4096

static uint8_t streamBytes[MAX_STREAM];

/* A master status confirmation that says an event waits, so that the event read follows
 * without a wait. */
static size_t statusWithEvent(uint8_t *out)
{
    const uint8_t status = MST_STATUS_EVENT_PENDING | 5;
    out[0] = 3;
    out[1] = (uint8_t)(0x40 | comm_Checksum6(0x40, 0xA2, &status, 1));
    out[2] = 0xA2;
    out[3] = status;
    return 4;
}

/* The commands of the probes, left unanswered as bits 4 to 6 say. */
static size_t unansweredOf(uint8_t selector, uint8_t *commands)
{
    static const uint8_t probed[3] = {0x12, 0x22, 0x31};
    size_t count = 0;
    for (int i = 0; i < 3; ++i) {
        if (selector & (0x10 << i)) {
            commands[count++] = probed[i];
        }
    }
    return count;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > MAX_STREAM - 8) {
        return 0;
    }
    const uint8_t operation = (data[0] & 0x0F) % 9;
    const uint8_t argument = data[1];
    size_t used = operation == 7 ? statusWithEvent(streamBytes) : 0;
    memcpy(streamBytes + used, data + 2, size - 2);
    uint8_t unanswered[3];
    memoryLinkOpen(streamBytes, used + size - 2, unanswered, unansweredOf(data[0], unanswered));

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
    case 6:
        result = mst_StartReadOD(MEMORY_LINK, 0x1234, 1, text);
        limit = 0;
        break;
    case 7: {
        uint8_t qualifier = 0x5A;
        uint16_t code = 0x5A5A;
        result = mst_ReadEvent(MEMORY_LINK, &qualifier, &code, text);
        /* The outputs hold an event only when one came whole. */
        if (result == MAVROCOMM_ERROR_NO_ANSWER) {
            check(qualifier == 0x5A && code == 0x5A5A);
        }
        limit = 0;
        break;
    }
    default: {
        const uint8_t value[2] = {1, 2};
        result = mst_WriteOD(MEMORY_LINK, 0x40, 0, value, sizeof value, &isduError, text);
        limit = 0;
        break;
    }
    }

    memoryLinkClose();
    check(result >= MAVROCOMM_ERROR_PROTOCOL && result <= limit);
    /* Every failure leaves a terminated message. */
    if (result < 0) {
        check(memchr(text, 0, sizeof text) != NULL && text[0] != 'x');
    }
    /* Nothing is written past the capacity the caller gave. */
    const size_t written = operation <= 2 ? capacity : (operation == 5 ? 1 : 0);
    for (size_t i = written; i < sizeof buffer; ++i) {
        check(buffer[i] == GUARD);
    }
    return 0;
}
