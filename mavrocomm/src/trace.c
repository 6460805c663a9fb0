#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "platform.h"

/*
 * The telegram trace (MAVROCOMM_TRACE): a transport that passes every call on to the link's
 * own and writes what went out and what came back, one telegram a line, framed by its length
 * byte. The bytes of a telegram arrive in pieces (a header, then its payload); each link keeps
 * the telegram it is in the middle of. A link is used from one thread at a time, so its record
 * needs no lock, and each line reaches the file in one append.
 */

#define TRACE_LINKS 256
/* A length byte and up to 255 bytes after it. */
#define TRACE_TELEGRAM_MAX 256

typedef struct TracePiece
{
    uint16_t length;
    char stamp[MVC_TIME_STAMP_SIZE]; /* just before its first byte went out, or when it came */
    uint8_t bytes[TRACE_TELEGRAM_MAX];
} TracePiece;

typedef struct LinkTrace
{
    TracePiece sent;
    TracePiece received;
} LinkTrace;

static LinkTrace traces[TRACE_LINKS];

const char *mvc_traceFile(void)
{
    const char *file = getenv("MAVROCOMM_TRACE");
    return file && file[0] != '\0' ? file : NULL;
}

static void writeLine(uint16_t link, const char *stamp, const char *direction, const uint8_t *bytes,
                      uint16_t count, const char *note)
{
    const char *file = mvc_traceFile();
    if (!file) {
        return;
    }
    /* A stamp, the direction, three characters a byte and the note. */
    char line[MVC_TIME_STAMP_SIZE + 4 + 3 * TRACE_TELEGRAM_MAX + 64];
    size_t used = (size_t)snprintf(line, sizeof line, "%s %s", stamp, direction);
    for (uint16_t i = 0; i < count; ++i) {
        used += (size_t)snprintf(line + used, sizeof line - used, " %02X", bytes[i]);
    }
    used += (size_t)snprintf(line + used, sizeof line - used, "%s(link %u%s%s)\n",
                             count > 0 ? "  " : " ", (unsigned)link, note ? ", " : "",
                             note ? note : "");
    /* The trace is for reading along; a file that cannot be written changes no result. */
    (void)mvc_osAppendToFile(file, line, used < sizeof line ? used : sizeof line - 1);
}

static void writeNow(uint16_t link, const char *direction, const char *note)
{
    char stamp[MVC_TIME_STAMP_SIZE];
    mvc_osTimeStamp(stamp, sizeof stamp);
    writeLine(link, stamp, direction, NULL, 0, note);
}

static void flush(uint16_t link, TracePiece *piece, const char *direction, const char *note)
{
    if (piece->length > 0) {
        writeLine(link, piece->stamp, direction, piece->bytes, piece->length, note);
        piece->length = 0;
    }
}

static int isWhole(const TracePiece *piece)
{
    return piece->length > 0 && piece->length >= 1u + piece->bytes[0];
}

/* A received telegram that does not check out is marked as the adapter sent it. */
static const char *receivedNote(const TracePiece *piece)
{
    if (piece->length < 3) {
        return "too short";
    }
    const uint8_t channel = piece->bytes[1] & MVC_CHANNEL_MASK;
    return comm_Checksum6(channel, piece->bytes[2], piece->bytes + 3,
                          (uint16_t)(piece->length - 3)) != (piece->bytes[1] & MVC_CHECKSUM_MASK)
               ? "checksum error"
               : NULL;
}

/* Adds bytes to the piece, writing each telegram as soon as it is whole. */
static void collect(uint16_t link, TracePiece *piece, const char *direction, const uint8_t *bytes,
                    uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        /* A piece that a send began has its stamp already. */
        if (piece->length == 0 && *direction == '<') {
            mvc_osTimeStamp(piece->stamp, sizeof piece->stamp);
        }
        piece->bytes[piece->length++] = bytes[i];
        if (isWhole(piece)) {
            flush(link, piece, direction, *direction == '<' ? receivedNote(piece) : NULL);
        }
    }
}

static LinkTrace *traceOf(uint16_t link)
{
    return link < TRACE_LINKS ? &traces[link] : NULL;
}

static int16_t traceSend(uint16_t link, const uint8_t *data, uint16_t count, char *errorText)
{
    LinkTrace *trace = traceOf(link);
    if (!trace) {
        return mvc_plainTransportFor(link)->send(link, data, count, errorText);
    }
    /* Whatever came of the telegram before has been given up. */
    flush(link, &trace->received, "<", "incomplete");
    /* A request is stamped before it goes out, so that the adapter cannot have it earlier. */
    char stamp[MVC_TIME_STAMP_SIZE];
    mvc_osTimeStamp(stamp, sizeof stamp);
    const int16_t result = mvc_plainTransportFor(link)->send(link, data, count, errorText);
    if (result == 0) {
        if (trace->sent.length == 0) {
            memcpy(trace->sent.stamp, stamp, sizeof stamp);
        }
        collect(link, &trace->sent, ">", data, count);
        return result;
    }
    /* A failed send does not tell how much of it went out: the bytes that surely did, and why
     * the rest did not. */
    flush(link, &trace->sent, ">", "incomplete");
    char note[MAVROCOMM_ERROR_TEXT_SIZE + 16];
    snprintf(note, sizeof note, "write failed%s%s", errorText ? ": " : "",
             errorText ? errorText : "");
    writeNow(link, ">", note);
    return result;
}

/* The bytes of a receive: the end of a request that needs no more, then what came. */
static void traceReceived(uint16_t link, const uint8_t *bytes, uint16_t count, int16_t result)
{
    LinkTrace *trace = traceOf(link);
    if (!trace) {
        return;
    }
    flush(link, &trace->sent, ">", NULL);
    collect(link, &trace->received, "<", bytes, count);
    if (result != 0) {
        if (trace->received.length > 0) {
            flush(link, &trace->received, "<", "incomplete");
        } else {
            writeNow(link, "<", "no confirmation");
        }
    }
}

static int16_t traceReceive(uint16_t link, uint8_t *buffer, uint16_t count, char *errorText)
{
    const int16_t result = mvc_plainTransportFor(link)->receive(link, buffer, count, errorText);
    /* A receive that fails says nothing of how many bytes came. */
    traceReceived(link, buffer, result == 0 ? count : 0, result);
    return result;
}

static int16_t traceReceiveSome(uint16_t link, uint8_t *buffer, uint16_t capacity, unsigned waitMs,
                                uint16_t *received, char *errorText)
{
    const int16_t result = mvc_plainTransportFor(link)->receiveSome(link, buffer, capacity, waitMs,
                                                                    received, errorText);
    /* A wait that ended without a byte is the caller's to judge. */
    if (result != 0 || *received > 0) {
        traceReceived(link, buffer, result == 0 ? *received : 0, result);
    }
    return result;
}

static unsigned traceAnswerWaitMs(uint16_t link)
{
    return mvc_plainTransportFor(link)->answerWaitMs(link);
}

static int16_t traceNoAnswer(uint16_t link, char *errorText)
{
    return mvc_plainTransportFor(link)->noAnswer(link, errorText);
}

static MvcLinkSync *traceSync(uint16_t link)
{
    return mvc_plainTransportFor(link)->syncOf(link);
}

static void traceDiscardInput(uint16_t link)
{
    mvc_plainTransportFor(link)->discardInput(link);
}

static int16_t traceClose(uint16_t link, char *errorText)
{
    LinkTrace *trace = traceOf(link);
    if (trace) {
        flush(link, &trace->sent, ">", NULL);
        flush(link, &trace->received, "<", "incomplete");
    }
    return mvc_plainTransportFor(link)->close(link, errorText);
}

const MvcTransport mvc_traceTransport = {traceSend,         traceReceive,  traceReceiveSome,
                                         traceAnswerWaitMs, traceNoAnswer, traceSync,
                                         traceDiscardInput, traceClose};
