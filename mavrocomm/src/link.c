#include "internal.h"

/* Link numbers below 128 are COM ports, from 128 on network connections. */

static int16_t serialSend(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    return comm_WritePort((uint8_t)link, data, count, errorText);
}

static int16_t serialReceive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText)
{
    return comm_ReadPort((uint8_t)link, buffer, count, errorText);
}

static void serialDiscardInput(uint16_t link)
{
    comm_DiscardPortInput((uint8_t)link);
}

static int16_t serialClose(uint16_t link, char *errorText)
{
    return comm_ClosePort((uint8_t)link, errorText);
}

static const MvcTransport serialTransport = {serialSend, serialReceive, serialDiscardInput,
                                             serialClose};

/* Until the network layer has been started no network link exists. */
static int16_t networkNotStarted(char *errorText)
{
    mvc_setError(errorText, "Can not perform any network operation without enet_Startup");
    return MAVROCOMM_ERROR_NO_ANSWER;
}

static int16_t networkSend(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    (void)link;
    (void)data;
    (void)count;
    return networkNotStarted(errorText);
}

static int16_t networkReceive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText)
{
    (void)link;
    (void)buffer;
    (void)count;
    return networkNotStarted(errorText);
}

static void networkDiscardInput(uint16_t link)
{
    (void)link;
}

static int16_t networkClose(uint16_t link, char *errorText)
{
    (void)link;
    return networkNotStarted(errorText);
}

static const MvcTransport idleNetworkTransport = {networkSend, networkReceive, networkDiscardInput,
                                                  networkClose};
static const MvcTransport *networkTransport = &idleNetworkTransport;

const MvcTransport *mvc_transportFor(uint16_t link)
{
    return link <= MAVROCOMM_MAX_COM_PORT ? &serialTransport : networkTransport;
}

void mvc_setNetworkTransport(const MvcTransport *transport)
{
    networkTransport = transport ? transport : &idleNetworkTransport;
}
