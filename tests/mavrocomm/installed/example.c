/*
 * A program of someone else's, built against the installed library: it finds the adapter on
 * the device path it is given, reads the adapter's serial number and the sensor's vendor name.
 */

#include <mavrocomm.h>
#include <stdio.h>

#define PORT 9

static int fail(const char *what, const char *text)
{
    fprintf(stderr, "%s failed: %s\n", what, text);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DEVICE\n", argv[0]);
        return 2;
    }
    char text[MAVROCOMM_ERROR_TEXT_SIZE];
    uint16_t major = 0;
    uint16_t minor = 0;
    mst_GetVersion(&major, &minor);
    if (comm_SetPortDevice(PORT, argv[1], text) < 0) {
        return fail("comm_SetPortDevice", text);
    }
    const int16_t link = mst_Connect(PORT, PORT, text);
    if (link < 0) {
        return fail("mst_Connect", text);
    }
    uint64_t serial = 0;
    if (comm_ReadSerialNumber((uint16_t)link, &serial, text) < 0) {
        return fail("comm_ReadSerialNumber", text);
    }
    uint8_t state = 0;
    if (mst_SetOperatingMode((uint16_t)link, 5, 5, &state, text) < 0) {
        return fail("mst_SetOperatingMode", text);
    }
    uint8_t vendor[64];
    uint16_t isduError = 0;
    const int16_t length =
        mst_ReadOD((uint16_t)link, 16, 0, vendor, sizeof vendor, &isduError, text);
    if (length < 0) {
        return fail("mst_ReadOD", text);
    }
    printf("mavrocomm %u.%u, adapter %016llx, vendor %.*s\n", major, minor,
           (unsigned long long)serial, length, (const char *)vendor);
    if (mst_Disconnect((uint16_t)link, text) < 0) {
        return fail("mst_Disconnect", text);
    }
    return 0;
}
