/*
 * Chooses the send, receive, discard and close functions for a link by its number alone. Serial
 * links go through thin adapters that narrow the number to a port byte, network links through a
 * replaceable table.
 */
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

static const MvcTransport tcpTransport = {enet_Send, enet_Receive, enet_DiscardInput, enet_Close};
static const MvcTransport *networkTransport = &tcpTransport;

const MvcTransport *mvc_transportFor(uint16_t link)
{
    /* The narrowing in the serial adapters loses nothing, because larger link numbers go to the
       network table. */
    return link <= MAVROCOMM_MAX_COM_PORT ? &serialTransport : networkTransport;
}

void mvc_setNetworkTransport(const MvcTransport *transport)
{
    /* Null restores the TCP table. Only the pointer is kept, so the caller's table must outlive
       its use. */
    networkTransport = transport ? transport : &tcpTransport;
}
