/*
 * Fuzz target for the parsing of the device-side and direct-mode confirmations and of the
 * adapter's serial number: the input is the byte stream the adapter sends back, read through
 * an in-memory link. The first two bytes choose the operation and the caller's capacity.
 */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "memorylink.h"

#define MAX_STREAM 4096

static uint8_t streamBytes[MAX_STREAM];

/* A device status confirmation that says a request of the master waits, so that the request
 * fetch follows without a wait. */
static size_t statusWithRequest(uint8_t *out)
{
    const uint8_t status = DEV_STATUS_OD_REQUEST;
    out[0] = 3;
    out[1] = (uint8_t)(0x40 | comm_Checksum6(0x40, 0xB1, &status, 1));
    out[2] = 0xB1;
    out[3] = status;
    return 4;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > MAX_STREAM - 8) {
        return 0;
    }
    const uint8_t operation = data[0] % 6;
    const uint16_t capacity = data[1];
    size_t used = 0;
    if (operation == 0) {
        used = statusWithRequest(streamBytes);
    }
    memcpy(streamBytes + used, data + 2, size - 2);
    memoryLinkOpen(streamBytes, used + size - 2, NULL, 0);

    char text[MAVROCOMM_ERROR_TEXT_SIZE];
    memset(text, 'x', sizeof text);
    uint8_t buffer[256 + GUARD_SIZE];
    memset(buffer, GUARD, sizeof buffer);
    int16_t result = 0;
    int16_t limit = (int16_t)capacity;
    size_t written = capacity;

    switch (operation) {
    case 0: {
        uint8_t kind = 0;
        uint16_t index = 0;
        uint8_t subindex = 0;
        uint16_t extra = 0;
        result =
            dev_GetODRequest(MEMORY_LINK, &kind, &index, &subindex, buffer, capacity, &extra, text);
        break;
    }
    case 1: {
        DevConfig config;
        memset(&config, 0x5A, sizeof config);
        result = dev_GetConfig(MEMORY_LINK, &config, text);
        if (result == 0) {
            /* Decoded sizes are the ones the page can mean. */
            check(config.odSizeOperate == 1 || config.odSizeOperate == 2 ||
                  config.odSizeOperate == 8 || config.odSizeOperate == 32);
            check(config.pdInLength <= 32 && config.pdOutLength <= 32);
            check(config.minCycleTime <= 1328 && config.masterCycleTime <= 1328);
        }
        limit = 0;
        written = 0;
        break;
    }
    case 2: {
        uint8_t status = 0;
        result = dev_GetStatus(MEMORY_LINK, &status, buffer, capacity, text);
        break;
    }
    case 3:
        result = dev_GetISDUValue(MEMORY_LINK, 0x1234, 1, buffer, capacity, text);
        break;
    case 4: {
        uint64_t serial = 0;
        result = comm_ReadSerialNumber(MEMORY_LINK, &serial, text);
        limit = 0;
        written = 0;
        break;
    }
    default: {
        static const uint8_t sent[4] = {1, 2, 3, 4};
        result = dm_SendRecv(MEMORY_LINK, sent, sizeof sent, buffer, capacity, text);
        break;
    }
    }

    memoryLinkClose();
    check(result >= MAVROCOMM_ERROR_PROTOCOL && result <= limit);
    if (result < 0) {
        check(memchr(text, 0, sizeof text) != NULL && text[0] != 'x');
    } else {
        check(text[0] == '\0');
    }
    for (size_t i = written; i < sizeof buffer; ++i) {
        check(buffer[i] == GUARD);
    }
    return 0;
}
