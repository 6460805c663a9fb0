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

static int16_t serialReceiveSome(uint16_t link, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                                 uint16_t *received, char *errorText)
{
    return mvc_readPortSome((uint8_t)link, buffer, capacity, waitMs, received, errorText);
}

static unsigned serialAnswerWaitMs(uint16_t link)
{
    return mvc_portAnswerWaitMs((uint8_t)link);
}

static int16_t serialNoAnswer(uint16_t link, char *errorText)
{
    return mvc_portTimedOut((uint8_t)link, errorText);
}

static MvcLinkSync *serialSync(uint16_t link)
{
    return mvc_portSync((uint8_t)link);
}

static void serialDiscardInput(uint16_t link)
{
    comm_DiscardPortInput((uint8_t)link);
}

static int16_t serialClose(uint16_t link, char *errorText)
{
    return comm_ClosePort((uint8_t)link, errorText);
}

static const MvcTransport serialTransport = {serialSend,         serialReceive,  serialReceiveSome,
                                             serialAnswerWaitMs, serialNoAnswer, serialSync,
                                             serialDiscardInput, serialClose};

static const MvcTransport tcpTransport = {
    enet_Send,        enet_Receive, mvc_enetReceiveSome, mvc_enetAnswerWaitMs,
    mvc_enetTimedOut, mvc_enetSync, enet_DiscardInput,   enet_Close};
static const MvcTransport *networkTransport = &tcpTransport;

const MvcTransport *mvc_plainTransportFor(uint16_t link)
{
    return link <= MAVROCOMM_MAX_COM_PORT ? &serialTransport : networkTransport;
}

const MvcTransport *mvc_transportFor(uint16_t link)
{
    return mvc_traceFile() ? &mvc_traceTransport : mvc_plainTransportFor(link);
}

void mvc_setNetworkTransport(const MvcTransport *transport)
{
    /* Null restores the TCP table. Only the pointer is kept, so the caller's table must outlive
       its use. */
    networkTransport = transport ? transport : &tcpTransport;
}
