#include <errno.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>

#include "internal.h"
#include "platform.h"

/* Longest device path that comm_SetPortDevice accepts, without the NUL. */
#define MVC_DEVICE_PATH_SIZE 256

/*
 * The process-wide open-port table. An entry's handle is set only by a successful open and
 * cleared only by a close, so a port number has at most one handle. A thread that opens,
 * closes or renames a port first takes its entry (busy), so that two threads never work on one
 * entry at once; an open entry is a live link, a left one was opened by a connect that failed
 * afterwards, so no caller holds its link number.
 */
enum
{
    PORT_FREE,
    PORT_BUSY,
    PORT_OPEN,
    PORT_LEFT
};

typedef struct PortEntry
{
    atomic_int state;
    MvcSerialHandle handle;
    uint16_t timeoutMs;
    MvcLinkSync sync;
    char devicePath[MVC_DEVICE_PATH_SIZE]; /* empty: the default path */
} PortEntry;

static PortEntry ports[MAVROCOMM_MAX_COM_PORT + 1];

static const char *devicePathOf(uint8_t port, char *fallback, size_t size)
{
    if (ports[port].devicePath[0] != '\0') {
        return ports[port].devicePath;
    }
    snprintf(fallback, size, "/dev/ttyUSB%d", port);
    return fallback;
}

/* The name that messages show for a port: its device path. */
typedef struct PortName
{
    char text[MVC_DEVICE_PATH_SIZE];
} PortName;

static PortName nameOf(uint8_t port)
{
    PortName name;
    const char *path = devicePathOf(port, name.text, sizeof name.text);
    if (path != name.text) {
        snprintf(name.text, sizeof name.text, "%s", path);
    }
    return name;
}

static int16_t outOfRange(uint8_t port, char *errorText)
{
    mvc_setError(errorText, "Required port number ('%d') is out of range [1..127].", port);
    return MAVROCOMM_ERROR_INVALID_ARGUMENT;
}

/* Takes the entry from state from to busy; 1 when it was in that state. */
static int takeEntry(uint8_t port, int from)
{
    return atomic_compare_exchange_strong(&ports[port].state, &from, PORT_BUSY);
}

static void releaseEntry(uint8_t port, int to)
{
    atomic_store(&ports[port].state, to);
}

static int isOpen(uint8_t port)
{
    return atomic_load(&ports[port].state) == PORT_OPEN;
}

int16_t comm_SetPortDevice(uint8_t port, const char *devicePath, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT) {
        return outOfRange(port, errorText);
    }
    if (!devicePath) {
        devicePath = "";
    }
    size_t length = strlen(devicePath);
    if (length >= MVC_DEVICE_PATH_SIZE) {
        mvc_setError(errorText, "Device path of com port ('%d') is too long (%zu, at most %d).",
                     port, length, MVC_DEVICE_PATH_SIZE - 1);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    if (!takeEntry(port, PORT_FREE)) {
        /* Open (or being opened): the path stays, so that no open closes a live link to put
         * the new path in. The path it already has is no change. */
        if (strcmp(ports[port].devicePath, devicePath) == 0) {
            return mvc_finish(MAVROCOMM_OK, errorText);
        }
        mvc_setError(errorText,
                     "Com port ('%d') is open on '%s'; close it before giving it another device.",
                     port, nameOf(port).text);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    if (strcmp(ports[port].devicePath, devicePath) != 0) {
        /* Another device sends nothing that the old one still owed. */
        ports[port].sync.count = 0;
        memcpy(ports[port].devicePath, devicePath, length + 1);
    }
    releaseEntry(port, PORT_FREE);
    return mvc_finish(MAVROCOMM_OK, errorText);
}

int mvc_portHoldsLink(uint8_t port)
{
    const int state = atomic_load(&ports[port].state);
    return state == PORT_OPEN || state == PORT_BUSY;
}

void mvc_leavePortOpen(uint8_t port)
{
    int open = PORT_OPEN;
    atomic_compare_exchange_strong(&ports[port].state, &open, PORT_LEFT);
}

int16_t comm_OpenPort(uint8_t port, uint16_t timeoutMs, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT) {
        return outOfRange(port, errorText);
    }
    /* A live link, or another thread at work on the entry, is never touched. */
    const int wasLeft = takeEntry(port, PORT_LEFT);
    if (!wasLeft && !takeEntry(port, PORT_FREE)) {
        mvc_setOsError(errorText, EBUSY, "Open com port ('%s') operation failed.",
                       nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    char fallback[MVC_DEVICE_PATH_SIZE];
    const char *path = devicePathOf(port, fallback, sizeof fallback);

    MvcSerialHandle handle;
    int error = mvc_osSerialOpen(path, &handle);
    if (wasLeft) {
        /* A handle left by a connect that failed blocks every later open of the port (it is
         * exclusive), or, when the device has come back under the same name, would leak. */
        mvc_osSerialClose(ports[port].handle);
    }
    if (error != 0) {
        releaseEntry(port, PORT_FREE);
        mvc_setOsError(errorText, error, "Open com port ('%s') operation failed.", path);
        return MAVROCOMM_ERROR_FAILED;
    }
    /* The time-outs are kept with the entry: every transfer applies them itself. */
    error = mvc_osSerialSetLine(handle);
    if (error != 0) {
        mvc_osSerialClose(handle);
        releaseEntry(port, PORT_FREE);
        mvc_setOsError(errorText, error, "Set com port ('%s') state operation failed.", path);
        return MAVROCOMM_ERROR_FAILED;
    }
    mvc_osSerialPurge(handle);
    ports[port].handle = handle;
    ports[port].timeoutMs = timeoutMs;
    releaseEntry(port, PORT_OPEN);
    return MAVROCOMM_OK;
}

static int16_t invalidHandle(uint8_t port, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT) {
        return outOfRange(port, errorText);
    }
    mvc_setError(errorText, "Invalid com port ('%s') handle.", nameOf(port).text);
    return MAVROCOMM_ERROR_INVALID_ARGUMENT;
}

int16_t comm_ClosePort(uint8_t port, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT ||
        (!takeEntry(port, PORT_OPEN) && !takeEntry(port, PORT_LEFT))) {
        return invalidHandle(port, errorText);
    }
    int error = mvc_osSerialClose(ports[port].handle);
    /* The descriptor is released even when close reports an error; keeping the entry
     * would later close a descriptor that by then belongs to someone else. */
    releaseEntry(port, PORT_FREE);
    if (error != 0) {
        mvc_setOsError(errorText, error, "Close com port ('%s') operation failed.",
                       nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    return MAVROCOMM_OK;
}

int16_t comm_ReadPort(uint8_t port, uint8_t *buffer, uint16_t count, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT || !isOpen(port)) {
        return invalidHandle(port, errorText);
    }
    size_t transferred = 0;
    int error =
        mvc_osSerialRead(ports[port].handle, buffer, count, ports[port].timeoutMs, &transferred);
    if (error != 0) {
        mvc_setOsError(errorText, error, "Read com port ('%s') data operation failed.",
                       nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    if (transferred < count) {
        return mvc_portTimedOut(port, errorText);
    }
    return MAVROCOMM_OK;
}

int16_t mvc_portTimedOut(uint8_t port, char *errorText)
{
    mvc_setError(errorText, "Read com port ('%s') data operation failed by timeout.",
                 nameOf(port).text);
    return MAVROCOMM_ERROR_FAILED;
}

void comm_DiscardPortInput(uint8_t port)
{
    if (port <= MAVROCOMM_MAX_COM_PORT && isOpen(port)) {
        mvc_osSerialDiscardInput(ports[port].handle);
    }
}

int16_t mvc_readPortSome(uint8_t port, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                         uint16_t *received, char *errorText)
{
    *received = 0;
    if (port > MAVROCOMM_MAX_COM_PORT || !isOpen(port)) {
        return invalidHandle(port, errorText);
    }
    size_t transferred = 0;
    int error = mvc_osSerialReadSome(ports[port].handle, buffer, capacity, waitMs, &transferred);
    if (error != 0) {
        mvc_setOsError(errorText, error, "Read com port ('%s') data operation failed.",
                       nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    *received = (uint16_t)transferred;
    return MAVROCOMM_OK;
}

/* The longest wait for the three header bytes: (t / 5) * 3 + 4 * t. */
unsigned mvc_portAnswerWaitMs(uint8_t port)
{
    if (port > MAVROCOMM_MAX_COM_PORT || !isOpen(port)) {
        return 0;
    }
    const unsigned t = ports[port].timeoutMs;
    return t / 5 * 3 + 4 * t;
}

MvcLinkSync *mvc_portSync(uint8_t port)
{
    return port <= MAVROCOMM_MAX_COM_PORT && isOpen(port) ? &ports[port].sync : NULL;
}

int16_t comm_WritePort(uint8_t port, const uint8_t *buffer, uint16_t count, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT || !isOpen(port)) {
        return invalidHandle(port, errorText);
    }
    size_t transferred = 0;
    int error =
        mvc_osSerialWrite(ports[port].handle, buffer, count, ports[port].timeoutMs, &transferred);
    if (error != 0) {
        mvc_setOsError(errorText, error, "Write com port ('%s') data operation failed.",
                       nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    if (transferred < count) {
        mvc_setError(errorText, "Write com port ('%s') data operation failed by timeout.",
                     nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    return MAVROCOMM_OK;
}
