#include <stdio.h>
#include <string.h>

#include "internal.h"
#include "platform.h"

/* Longest device path that comm_SetPortDevice accepts, without the NUL. */
#define MVC_DEVICE_PATH_SIZE 256

/*
 * The process-wide open-port table. An entry's handle is set only by a successful open and
 * cleared only by a close, so a port number has at most one handle.
 */
typedef struct PortEntry
{
    int isOpen;
    MvcSerialHandle handle;
    uint16_t timeoutMs;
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
    if (ports[port].isOpen && strcmp(ports[port].devicePath, devicePath) != 0) {
        /* The next open of this number would close the live link to put the new path in. */
        mvc_setError(errorText,
                     "Com port ('%d') is open on '%s'; close it before giving it another device.",
                     port, nameOf(port).text);
        return MAVROCOMM_ERROR_INVALID_ARGUMENT;
    }
    memcpy(ports[port].devicePath, devicePath, length + 1);
    return mvc_finish(MAVROCOMM_OK, errorText);
}

static void forgetHandle(uint8_t port)
{
    mvc_osSerialClose(ports[port].handle);
    ports[port].isOpen = 0;
}

int16_t comm_OpenPort(uint8_t port, uint16_t timeoutMs, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT) {
        return outOfRange(port, errorText);
    }
    char fallback[MVC_DEVICE_PATH_SIZE];
    const char *path = devicePathOf(port, fallback, sizeof fallback);

    MvcSerialHandle handle;
    int error = mvc_osSerialOpen(path, &handle);
    if (error != 0) {
        /* A handle left by a connection that was never closed would block every later open
         * of the port (the port is exclusive), so it goes now. */
        if (ports[port].isOpen) {
            forgetHandle(port);
        }
        mvc_setOsError(errorText, error, "Open com port ('%s') operation failed.", path);
        return MAVROCOMM_ERROR_FAILED;
    }
    if (ports[port].isOpen) {
        /* The same device reached under another name (a link to it): the old handle must
         * not leak. */
        forgetHandle(port);
    }
    /* The time-outs are kept with the entry: every transfer applies them itself. */
    error = mvc_osSerialSetLine(handle);
    if (error != 0) {
        mvc_osSerialClose(handle);
        mvc_setOsError(errorText, error, "Set com port ('%s') state operation failed.", path);
        return MAVROCOMM_ERROR_FAILED;
    }
    mvc_osSerialPurge(handle);
    ports[port].isOpen = 1;
    ports[port].handle = handle;
    ports[port].timeoutMs = timeoutMs;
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
    if (port > MAVROCOMM_MAX_COM_PORT || !ports[port].isOpen) {
        return invalidHandle(port, errorText);
    }
    int error = mvc_osSerialClose(ports[port].handle);
    /* The descriptor is released even when close reports an error; keeping the entry
     * would later close a descriptor that by then belongs to someone else. */
    ports[port].isOpen = 0;
    if (error != 0) {
        mvc_setOsError(errorText, error, "Close com port ('%s') operation failed.",
                       nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    return MAVROCOMM_OK;
}

int16_t comm_ReadPort(uint8_t port, uint8_t *buffer, uint16_t count, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT || !ports[port].isOpen) {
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
        mvc_setError(errorText, "Read com port ('%s') data operation failed by timeout.",
                     nameOf(port).text);
        return MAVROCOMM_ERROR_FAILED;
    }
    return MAVROCOMM_OK;
}

void comm_DiscardPortInput(uint8_t port)
{
    if (port <= MAVROCOMM_MAX_COM_PORT && ports[port].isOpen) {
        mvc_osSerialDiscardInput(ports[port].handle);
    }
}

int16_t comm_WritePort(uint8_t port, const uint8_t *buffer, uint16_t count, char *errorText)
{
    if (port > MAVROCOMM_MAX_COM_PORT || !ports[port].isOpen) {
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
