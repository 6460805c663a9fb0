#include <stdio.h>
#include <string.h>

#include "internal.h"
#include "platform.h"

/* The search for network adapters: one UDP broadcast per local interface. */

#define MAX_INTERFACES 64
#define ANSWER_CAPACITY 256

static const uint8_t discoveryRequest[4] = {0x00, 0x01, 0x00, 0xF6};

int16_t mvc_parseDiscoveryAnswer(const uint8_t *answer, size_t length, const char *sender,
                                 EnetAdapter *record)
{
    if (length < MVC_DISCOVERY_ANSWER_MIN) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    snprintf(record->address, sizeof record->address, "%s", sender);
    record->port = ENET_ADAPTER_PORT;
    const uint8_t *mac = answer + MVC_DISCOVERY_MAC_OFFSET;
    snprintf(record->mac, sizeof record->mac, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1],
             mac[2], mac[3], mac[4], mac[5]);
    return MAVROCOMM_OK;
}

/* Opens the connection an answer offers and reads the serial number, all before the search's
 * deadline (one attempt, with what is left of it as the connection's time-out); 1 when the
 * adapter is kept. */
static int confirmAdapter(EnetAdapter *record, MvcDeadline deadline)
{
    const int64_t left = mvc_deadlineLeftMs(deadline);
    if (left <= 0) {
        return 0;
    }
    int16_t link = enet_Open(record, (uint16_t)left, NULL);
    if (link < 0) {
        return 0;
    }
    int16_t read = mvc_readSerialNumber((uint16_t)link, &record->serialNumber, 0, NULL);
    int16_t closed = enet_Close((uint16_t)link, NULL);
    return read == 0 && closed == 0;
}

static void setLocalAddress(EnetAdapter *record, const char *localAddress)
{
    const size_t length = strnlen(localAddress, sizeof record->localAddress - 1);
    memcpy(record->localAddress, localAddress, length);
    record->localAddress[length] = '\0';
}

/* Opens the broadcast socket on one local address; -1 with the message on failure. */
static int16_t openBroadcastSocket(const char *localAddress, uint16_t timeoutMs, MvcSocket *handle,
                                   char *errorText)
{
    int error = mvc_osSocketOpen(MVC_SOCKET_UDP, handle);
    if (error != 0) {
        mvc_setOsError(errorText, error, "UDP socket open failed with error code %d", error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    uint32_t local = 0;
    const char *failure = NULL;
    if ((error = mvc_osParseIPv4(localAddress, &local)) != 0 ||
        (error = mvc_osSocketBind(*handle, local)) != 0) {
        failure = "Can not bind socket to local address for UDP broadcast, error code %d";
    } else if ((error = mvc_osSocketEnableBroadcast(*handle)) != 0) {
        failure = "Can not set UDP socket to broadcast mode, error code %d";
    } else if ((error = mvc_osSocketSetTimeouts(*handle, timeoutMs)) != 0) {
        failure = "Can not set UDP socket send/receive timeout, error code %d";
    }
    if (failure) {
        mvc_osSocketClose(*handle);
        mvc_setOsError(errorText, error, failure, error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    return MAVROCOMM_OK;
}

/*
 * Searches one interface; the result is the number of adapters kept in records (at most
 * capacity), or -1. Every answer counts against one deadline, so a host that keeps sending
 * cannot hold the search.
 */
static int16_t searchInterface(const char *localAddress, EnetAdapter *records, uint8_t capacity,
                               uint16_t timeoutMs, char *errorText)
{
    MvcSocket handle;
    int16_t result = openBroadcastSocket(localAddress, timeoutMs, &handle, errorText);
    if (result < 0) {
        return result;
    }
    int error = mvc_osUdpSendBroadcast(handle, MVC_DISCOVERY_PORT, discoveryRequest,
                                       sizeof discoveryRequest);
    if (error != 0) {
        mvc_osSocketClose(handle);
        mvc_setOsError(errorText, error, "Can not send UDP broadcast message, error code %d",
                       error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }

    const MvcDeadline deadline = mvc_deadlineIn(timeoutMs == 0 ? 1 : timeoutMs);
    uint8_t kept = 0;
    while (kept < capacity) {
        const int64_t left = mvc_deadlineLeftMs(deadline);
        if (left <= 0) {
            break;
        }
        uint8_t answer[ANSWER_CAPACITY];
        size_t length = 0;
        char sender[ENET_ADDRESS_SIZE];
        if (mvc_osUdpReceive(handle, answer, sizeof answer, (unsigned)left, &length, sender,
                             sizeof sender) != 0) {
            break;
        }
        EnetAdapter *record = &records[kept];
        if (mvc_parseDiscoveryAnswer(answer, length, sender, record) != 0) {
            break;
        }
        setLocalAddress(record, localAddress);
        if (confirmAdapter(record, deadline)) {
            ++kept;
        }
    }
    mvc_osSocketClose(handle);
    return (int16_t)kept;
}

static int startsWith(const char *text, const char *prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

int16_t enet_Search(EnetAdapter *records, uint8_t capacity, uint8_t *found, uint16_t timeoutMs,
                    char *errorText)
{
    *found = 0;
    if (!mvc_isNetworkStarted()) {
        return mvc_networkNotStarted(errorText);
    }
    MvcInterface interfaces[MAX_INTERFACES];
    size_t count = 0;
    int error = mvc_osIPv4Interfaces(interfaces, MAX_INTERFACES, &count);
    if (error != 0) {
        if (mvc_osIsOutOfMemory(error)) {
            mvc_setError(errorText, "Memory allocation failed for network adapters");
        } else {
            mvc_setOsError(errorText, error, "Get network adapters failed with error code %d",
                           error);
        }
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (count == 0) {
        mvc_setError(errorText, "No network adapters were found");
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    for (size_t i = 0; i < count && *found < capacity; ++i) {
        const MvcInterface *interface = &interfaces[i];
        if (!interface->isUp || interface->isLoopback || startsWith(interface->address, "127.")) {
            continue;
        }
        int16_t kept = searchInterface(interface->address, records + *found,
                                       (uint8_t)(capacity - *found), timeoutMs, errorText);
        if (kept > 0) {
            *found = (uint8_t)(*found + kept);
        }
    }
    if (*found == 0) {
        mvc_setError(errorText, "No mavroInterface network connections are found");
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    return mvc_finish(MAVROCOMM_OK, errorText);
}
