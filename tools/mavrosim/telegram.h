#pragma once

// The adapter's telegram framing as the simulated adapter sees it: requests come in, confirmations
// go out. Written independently of the library so that one mistake cannot hide in both.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mavrosim {

using Bytes = std::vector<uint8_t>;

enum class Channel : uint8_t
{
    Error = 0x00,
    Confirmation = 0x40,
    Invalid2 = 0x80,
    Invalid3 = 0xC0,
};

// The 6-bit checksum over the channel bits, the code byte and the payload.
uint8_t checksum6(uint8_t channelBits, uint8_t code, const uint8_t *payload, size_t length);

// A whole telegram: length byte, channel and checksum, code, payload.
Bytes frameTelegram(Channel channel, uint8_t code, const Bytes &payload);

struct Request
{
    uint8_t command = 0;
    Bytes payload;
    Bytes raw;
};

// Cuts the incoming byte stream into requests. Bytes that cannot start a request (a length
// below 2) are dropped one by one, so that the stream finds its way back to a telegram start.
class RequestAssembler
{
public:
    enum class Outcome
    {
        NeedMore,
        Complete,
        BadLength,
        BadChannel,
        BadChecksum
    };

    void feed(const uint8_t *data, size_t length);
    // Takes the next outcome from the buffered bytes; `request` is filled for Complete and the
    // dropped bytes go to `dropped` for the bad ones.
    Outcome next(Request &request, Bytes &dropped);
    bool isPartial() const { return !buffer.empty(); }
    Bytes takePartial();

private:
    Bytes buffer;
};

} // namespace mavrosim
