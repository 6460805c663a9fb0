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
#include "memorylink.h"

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const uint8_t operation = data[0] % 7;
    const uint8_t argument = data[1];
    memoryLinkOpen(data + 2, size - 2);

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

    memoryLinkClose();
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
