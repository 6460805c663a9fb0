#include <errno.h>
#include <stdatomic.h>
#include <string.h>

#include "internal.h"
#include "platform.h"

/*
 * The process-wide table of TCP connections. Entry k is link number 128 + k. An open takes its
 * entry (free to reserved) before it connects, so that two threads opening at once cannot get
 * the same one; the entry holds a socket from a successful connect to its close.
 */
enum
{
    ENTRY_FREE,
    ENTRY_RESERVED,
    ENTRY_OPEN
};

typedef struct Connection
{
    atomic_int state;
    MvcSocket handle;
    unsigned timeoutMs;
    MvcLinkSync sync;
} Connection;

static atomic_int started;
static Connection connections[ENET_MAX_CONNECTIONS];

int mvc_isNetworkStarted(void)
{
    return atomic_load(&started);
}

int16_t mvc_networkNotStarted(char *errorText)
{
    mvc_setError(errorText, "Can not perform any network operation without enet_Startup");
    return MAVROCOMM_ERROR_NO_ANSWER;
}

static void closeAll(void)
{
    for (size_t k = 0; k < ENET_MAX_CONNECTIONS; ++k) {
        int open = ENTRY_OPEN;
        if (atomic_compare_exchange_strong(&connections[k].state, &open, ENTRY_RESERVED)) {
            mvc_osSocketShutdownSending(connections[k].handle);
            mvc_osSocketClose(connections[k].handle);
            atomic_store(&connections[k].state, ENTRY_FREE);
        }
    }
}

int16_t enet_Startup(char *errorText)
{
    /* POSIX sockets need no start; a second start keeps the open connections. */
    atomic_store(&started, 1);
    return mvc_finish(MAVROCOMM_OK, errorText);
}

int16_t enet_Cleanup(void)
{
    closeAll();
    atomic_store(&started, 0);
    return MAVROCOMM_OK;
}

/* The entry of a link number, or null with the message when there is none. */
static Connection *connectionOf(uint16_t link, char *errorText)
{
    if (!mvc_isNetworkStarted()) {
        mvc_networkNotStarted(errorText);
        return NULL;
    }
    const int entry = (int)link - (MAVROCOMM_MAX_COM_PORT + 1);
    if (entry < 0 || entry >= ENET_MAX_CONNECTIONS) {
        mvc_setError(errorText, "Wrong TCP connection number %d", entry);
        return NULL;
    }
    return &connections[entry];
}

/* The record's address, read no further than its bound. */
static int copyAddress(const EnetAdapter *adapter, char *address)
{
    const char *end = memchr(adapter->address, '\0', sizeof adapter->address);
    if (!end) {
        return 0;
    }
    memcpy(address, adapter->address, (size_t)(end - adapter->address) + 1);
    return 1;
}

static int16_t reserveEntry(size_t *entry, char *errorText)
{
    for (size_t k = 0; k < ENET_MAX_CONNECTIONS; ++k) {
        int free = ENTRY_FREE;
        if (atomic_compare_exchange_strong(&connections[k].state, &free, ENTRY_RESERVED)) {
            *entry = k;
            return MAVROCOMM_OK;
        }
    }
    mvc_setError(errorText, "Maximum connection number %d is exceeded", ENET_MAX_CONNECTIONS);
    return MAVROCOMM_ERROR_NO_ANSWER;
}

/* Connects a socket to the record's address within timeoutMs; -1 with the message. */
static int16_t connectSocket(const EnetAdapter *adapter, unsigned timeoutMs, MvcSocket *handle,
                             char *errorText)
{
    char address[ENET_ADDRESS_SIZE];
    uint32_t ip = 0;
    if (!copyAddress(adapter, address)) {
        mvc_setError(errorText, "Wrong ip address %.*s", (int)sizeof adapter->address,
                     adapter->address);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (mvc_osParseIPv4(address, &ip) != 0) {
        mvc_setError(errorText, "Wrong ip address %s", address);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    int error = mvc_osSocketOpen(MVC_SOCKET_TCP, handle);
    if (error != 0) {
        mvc_setOsError(errorText, error, "TCP socket open failed with error code %d", error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    error = mvc_osSocketSetTimeouts(*handle, timeoutMs);
    if (error != 0) {
        mvc_osSocketClose(*handle);
        mvc_setOsError(errorText, error, "Can not set TCP send/receive timeout, error code %d",
                       error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    error = mvc_osTcpConnect(*handle, ip, adapter->port, timeoutMs);
    if (error != 0) {
        mvc_osSocketClose(*handle);
        mvc_setOsError(errorText, error, "Can not open TCP connection to %s:%d, error code %d",
                       address, adapter->port, error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    return MAVROCOMM_OK;
}

int16_t enet_Open(const EnetAdapter *adapter, uint16_t timeoutMs, char *errorText)
{
    if (!mvc_isNetworkStarted()) {
        return mvc_networkNotStarted(errorText);
    }
    size_t entry = 0;
    int16_t result = reserveEntry(&entry, errorText);
    if (result < 0) {
        return result;
    }
    Connection *connection = &connections[entry];
    /* A zero time-out would mean "wait for ever" to the sockets. */
    const unsigned timeout = timeoutMs == 0 ? 1 : timeoutMs;
    result = connectSocket(adapter, timeout, &connection->handle, errorText);
    if (result < 0) {
        atomic_store(&connection->state, ENTRY_FREE);
        return result;
    }
    connection->timeoutMs = timeout;
    /* A new connection carries nothing of an earlier one. */
    connection->sync.count = 0;
    atomic_store(&connection->state, ENTRY_OPEN);
    return (int16_t)(MAVROCOMM_MAX_COM_PORT + 1 + entry);
}

int16_t enet_Close(uint16_t link, char *errorText)
{
    Connection *connection = connectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    int open = ENTRY_OPEN;
    if (!atomic_compare_exchange_strong(&connection->state, &open, ENTRY_RESERVED)) {
        return MAVROCOMM_OK;
    }
    int error = mvc_osSocketShutdownSending(connection->handle);
    if (error != 0) {
        /* Reported, but the close goes on: the socket is released all the same. */
        mvc_setOsError(errorText, error, "TCP connection close failed with error code %d", error);
    }
    mvc_osSocketClose(connection->handle);
    atomic_store(&connection->state, ENTRY_FREE);
    return MAVROCOMM_OK;
}

/* The open socket of a link, or null with the message. */
static Connection *openConnectionOf(uint16_t link, char *errorText)
{
    Connection *connection = connectionOf(link, errorText);
    if (connection && atomic_load(&connection->state) != ENTRY_OPEN) {
        mvc_setError(errorText, "Wrong TCP connection number %d",
                     (int)link - (MAVROCOMM_MAX_COM_PORT + 1));
        return NULL;
    }
    return connection;
}

/* Every send and receive as a whole ends within the connection's time-out, however the peer
 * spreads its bytes. */
int16_t enet_Send(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    Connection *connection = openConnectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    size_t sent = 0;
    int error = mvc_osSocketSend(connection->handle, data, count, connection->timeoutMs, &sent);
    if (error != 0) {
        mvc_setOsError(errorText, error, "TCP send failed with error code %d", error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (sent < count) {
        mvc_setError(errorText, "TCP sent timeout %d", (int)sent);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    return MAVROCOMM_OK;
}

static int16_t receiveFailed(int error, char *errorText)
{
    if (error == ENOTCONN) {
        return mvc_enetTimedOut(0, errorText);
    }
    mvc_setOsError(errorText, error, "TCP receive failed with error code %d", error);
    return MAVROCOMM_ERROR_NO_ANSWER;
}

int16_t mvc_enetTimedOut(uint16_t link, char *errorText)
{
    (void)link;
    mvc_setError(errorText, "TCP receive timeout or connection lost");
    return MAVROCOMM_ERROR_NO_ANSWER;
}

int16_t enet_Receive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText)
{
    Connection *connection = openConnectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    const MvcDeadline deadline = mvc_deadlineIn(connection->timeoutMs);
    size_t done = 0;
    while (done < count) {
        const int64_t left = mvc_deadlineLeftMs(deadline);
        size_t got = 0;
        int error = mvc_osSocketReceive(connection->handle, buffer + done, count - done,
                                        left > 0 ? (unsigned)left : 0, &got);
        if (error != 0) {
            return receiveFailed(error, errorText);
        }
        if (got == 0) {
            return mvc_enetTimedOut(link, errorText);
        }
        done += got;
    }
    return MAVROCOMM_OK;
}

int16_t mvc_enetReceiveSome(uint16_t link, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                            uint16_t *received, char *errorText)
{
    *received = 0;
    Connection *connection = openConnectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    size_t got = 0;
    int error = mvc_osSocketReceive(connection->handle, buffer, capacity, waitMs, &got);
    if (error != 0) {
        return receiveFailed(error, errorText);
    }
    *received = (uint16_t)got;
    return MAVROCOMM_OK;
}

unsigned mvc_enetAnswerWaitMs(uint16_t link)
{
    Connection *connection = openConnectionOf(link, NULL);
    return connection ? connection->timeoutMs : 0;
}

MvcLinkSync *mvc_enetSync(uint16_t link)
{
    Connection *connection = openConnectionOf(link, NULL);
    return connection ? &connection->sync : NULL;
}

void enet_DiscardInput(uint16_t link)
{
    /* There is no way to report an error here, so a link that is not open is skipped without a
       message. */
    Connection *connection = openConnectionOf(link, NULL);
    if (connection) {
        mvc_osSocketDiscardInput(connection->handle);
    }
}

/* Opens the link, announces the host if asked, and sets the interface mode. Only the mode write
   decides whether the connection is kept; the result of the announcement is ignored. */
int16_t mvc_connectTcp(const EnetAdapter *adapter, uint16_t timeoutMs, uint8_t mode,
                       int announceHost, char *errorText)
{
    int16_t link = enet_Open(adapter, timeoutMs, errorText);
    if (link < 0) {
        return link;
    }
    if (announceHost) {
        mvc_writeByteParameter((uint16_t)link, MVC_PARAM_HOST_LINK_STATE, 5, errorText);
    }
    int16_t result =
        mvc_writeByteParameter((uint16_t)link, MVC_PARAM_INTERFACE_MODE, mode, errorText);
    if (result < 0) {
        /* The caller gets no link number it could close, so the connection goes now. */
        enet_Close((uint16_t)link, NULL);
        return result;
    }
    return mvc_finish(link, errorText);
}

int16_t mst_EthernetConnect(const EnetAdapter *adapter, uint16_t timeoutMs, char *errorText)
{
    return mvc_connectTcp(adapter, timeoutMs, MVC_INTERFACE_MODE_MASTER, 1, errorText);
}
