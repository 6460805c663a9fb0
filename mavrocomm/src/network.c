/*
 * Keeps a fixed table of TCP sockets and offers them as links that can be opened, used and closed
 * by number. enet_Startup must come first, since the other calls on links check the started flag;
 * enet_Cleanup closes what is still open and clears the flag. Send, receive and discard accept
 * only an entry that is in use, and together with close they have the form that the transport
 * table expects. The connect helper at the end opens a link and puts the device into the requested
 * interface mode.
 */
#include <string.h>

#include "internal.h"
#include "platform.h"

/*
 * The process-wide table of TCP connections. Entry k is link number 128 + k; an entry holds a
 * socket only between a successful open and its close.
 */
typedef struct Connection
{
    int inUse;
    MvcSocket handle;
} Connection;

static int started;
static Connection connections[ENET_MAX_CONNECTIONS];

int mvc_isNetworkStarted(void)
{
    return started;
}

int16_t mvc_networkNotStarted(char *errorText)
{
    mvc_setError(errorText, "Can not perform any network operation without enet_Startup");
    return MAVROCOMM_ERROR_NO_ANSWER;
}

/* Shutdown results are ignored, because the sockets are released in either case. Clearing inUse
   makes a second call harmless to entries already closed. */
static void closeAll(void)
{
    for (size_t k = 0; k < ENET_MAX_CONNECTIONS; ++k) {
        if (connections[k].inUse) {
            mvc_osSocketShutdownSending(connections[k].handle);
            mvc_osSocketClose(connections[k].handle);
            connections[k].inUse = 0;
        }
    }
}

int16_t enet_Startup(char *errorText)
{
    /* POSIX sockets need no start; a second start keeps the open connections. */
    if (!started) {
        memset(connections, 0, sizeof connections);
    }
    started = 1;
    return mvc_finish(MAVROCOMM_OK, errorText);
}

/* Works without a prior start too, as the static table then has no entry in use. */
int16_t enet_Cleanup(void)
{
    closeAll();
    started = 0;
    return MAVROCOMM_OK;
}

/* The entry of a link number, or null with the message when there is none. */
static Connection *connectionOf(uint16_t link, char *errorText)
{
    if (!started) {
        mvc_networkNotStarted(errorText);
        return NULL;
    }
    /* Computed as a signed number so that serial links come out negative and are refused: link 130
       gives entry 2, link 5 gives -123. */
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

/* Finds a free entry, checks the address, then opens and connects the socket. The entry is marked
   in use only after the connection stands, so a failure on the way leaves the table unchanged. The
   result is the new link number or a negative code. */
int16_t enet_Open(const EnetAdapter *adapter, uint16_t timeoutMs, char *errorText)
{
    if (!started) {
        return mvc_networkNotStarted(errorText);
    }
    size_t entry = 0;
    while (entry < ENET_MAX_CONNECTIONS && connections[entry].inUse) {
        ++entry;
    }
    if (entry == ENET_MAX_CONNECTIONS) {
        mvc_setError(errorText, "Maximum connection number %d is exceeded", ENET_MAX_CONNECTIONS);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    char address[ENET_ADDRESS_SIZE];
    uint32_t ip = 0;
    if (!copyAddress(adapter, address)) {
        /* The field has no terminator here, so the precision keeps the print within its size. */
        mvc_setError(errorText, "Wrong ip address %.*s", (int)sizeof adapter->address,
                     adapter->address);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    if (mvc_osParseIPv4(address, &ip) != 0) {
        mvc_setError(errorText, "Wrong ip address %s", address);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    MvcSocket handle;
    int error = mvc_osSocketOpen(MVC_SOCKET_TCP, &handle);
    if (error != 0) {
        mvc_setOsError(errorText, error, "TCP socket open failed with error code %d", error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    /* Set before connecting, so the limits already hold for the first send and receive. From here
       on each failure must close the socket, as no table entry refers to it yet. */
    error = mvc_osSocketSetTimeouts(handle, timeoutMs);
    if (error != 0) {
        mvc_osSocketClose(handle);
        mvc_setOsError(errorText, error, "Can not set TCP send/receive timeout, error code %d",
                       error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    error = mvc_osTcpConnect(handle, ip, adapter->port, timeoutMs);
    if (error != 0) {
        mvc_osSocketClose(handle);
        mvc_setOsError(errorText, error, "Can not open TCP connection to %s:%d, error code %d",
                       address, adapter->port, error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    connections[entry].inUse = 1;
    connections[entry].handle = handle;
    /* The inverse of the calculation in connectionOf: entry 2 becomes link 130. */
    return (int16_t)(MAVROCOMM_MAX_COM_PORT + 1 + entry);
}

int16_t enet_Close(uint16_t link, char *errorText)
{
    Connection *connection = connectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    /* Closing a link that is already closed counts as success, whereas sending or receiving on it
       is an error. */
    if (!connection->inUse) {
        return MAVROCOMM_OK;
    }
    int error = mvc_osSocketShutdownSending(connection->handle);
    if (error != 0) {
        /* Reported, but the close goes on: the socket is released all the same. */
        mvc_setOsError(errorText, error, "TCP connection close failed with error code %d", error);
    }
    mvc_osSocketClose(connection->handle);
    connection->inUse = 0;
    return MAVROCOMM_OK;
}

/* The open socket of a link, or null with the message. */
static Connection *openConnectionOf(uint16_t link, char *errorText)
{
    Connection *connection = connectionOf(link, errorText);
    if (connection && !connection->inUse) {
        mvc_setError(errorText, "Wrong TCP connection number %d",
                     (int)link - (MAVROCOMM_MAX_COM_PORT + 1));
        return NULL;
    }
    return connection;
}

int16_t enet_Send(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    Connection *connection = openConnectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    size_t sent = 0;
    int error = mvc_osSocketSend(connection->handle, data, count, &sent);
    if (error != 0) {
        mvc_setOsError(errorText, error, "TCP send failed with error code %d", error);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    /* A partial send counts as a failure, and the message gives the number of bytes that went out. */
    if (sent < count) {
        mvc_setError(errorText, "TCP sent timeout %d", (int)sent);
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    return MAVROCOMM_OK;
}

/* Fills the buffer with exactly count bytes or fails. TCP keeps no message borders, so the data
   may arrive in pieces: for 10 bytes, a first piece of 4 leaves 6 to ask for. After a failure the
   buffer may already hold some of them. */
int16_t enet_Receive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText)
{
    Connection *connection = openConnectionOf(link, errorText);
    if (!connection) {
        return MAVROCOMM_ERROR_NO_ANSWER;
    }
    size_t done = 0;
    while (done < count) {
        size_t got = 0;
        int error = mvc_osSocketReceive(connection->handle, buffer + done, count - done, &got);
        if (error != 0) {
            mvc_setOsError(errorText, error, "TCP receive failed with error code %d", error);
            return MAVROCOMM_ERROR_NO_ANSWER;
        }
        /* Without this exit the loop would not end on a lost connection, as done would no longer
           grow. */
        if (got == 0) {
            mvc_setError(errorText, "TCP receive timeout or connection lost");
            return MAVROCOMM_ERROR_NO_ANSWER;
        }
        done += got;
    }
    return MAVROCOMM_OK;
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
