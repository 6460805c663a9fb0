/*
 * Fuzz target for the reading of a discovery answer: any datagram, of any length, is either
 * refused or gives a record whose texts are terminated within their fields.
 */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "memorylink.h"

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    /* The datagram as the search receives it: a buffer of 256 bytes, cut there. */
    uint8_t *answer = malloc(size > 0 ? size : 1);
    if (!answer) {
        return 0;
    }
    memcpy(answer, data, size);
    const size_t length = size < 256 ? size : 256;

    EnetAdapter record[2];
    memset(record, 0x5A, sizeof record);
    const int16_t result = mvc_parseDiscoveryAnswer(answer, length, "10.77.0.2", &record[0]);
    if (length < MVC_DISCOVERY_ANSWER_MIN) {
        check(result == MAVROCOMM_ERROR_NO_ANSWER);
        /* Nothing written. */
        for (size_t i = 0; i < sizeof record[0]; ++i) {
            check(((const uint8_t *)&record[0])[i] == 0x5A);
        }
    } else {
        check(result == 0);
        check(strlen(record[0].mac) == 17 && record[0].port == ENET_ADAPTER_PORT);
        check(memchr(record[0].address, 0, sizeof record[0].address) != NULL);
        for (size_t i = 0; i < 6; ++i) {
            static const char digits[] = "0123456789ABCDEF";
            const uint8_t byte = answer[MVC_DISCOVERY_MAC_OFFSET + i];
            check(record[0].mac[3 * i] == digits[byte >> 4]);
            check(record[0].mac[3 * i + 1] == digits[byte & 0x0F]);
        }
    }
    for (size_t i = 0; i < sizeof record[1]; ++i) {
        check(((const uint8_t *)&record[1])[i] == 0x5A);
    }
    free(answer);
    return 0;
}
