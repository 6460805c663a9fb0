#include "mavrosim/telegram.h"

namespace mavrosim {

uint8_t checksum6(uint8_t channelBits, uint8_t code, const uint8_t *payload, size_t length)
{
    uint8_t folded = 0x52;
    folded ^= channelBits & 0xC0;
    folded ^= code;
    for (size_t i = 0; i < length; ++i) {
        folded ^= payload[i];
    }
    auto bit = [folded](int n) { return (folded >> n) & 1; };
    int result = 0;
    result |= (bit(7) ^ bit(5) ^ bit(3) ^ bit(1)) << 5;
    result |= (bit(6) ^ bit(4) ^ bit(2) ^ bit(0)) << 4;
    result |= (bit(7) ^ bit(6)) << 3;
    result |= (bit(5) ^ bit(4)) << 2;
    result |= (bit(3) ^ bit(2)) << 1;
    result |= bit(1) ^ bit(0);
    return static_cast<uint8_t>(result);
}

Bytes frameTelegram(Channel channel, uint8_t code, const Bytes &payload)
{
    const auto channelBits = static_cast<uint8_t>(channel);
    Bytes telegram;
    telegram.reserve(payload.size() + 3);
    telegram.push_back(static_cast<uint8_t>(payload.size() + 2));
    telegram.push_back(channelBits | checksum6(channelBits, code, payload.data(), payload.size()));
    telegram.push_back(code);
    telegram.insert(telegram.end(), payload.begin(), payload.end());
    return telegram;
}

void RequestAssembler::feed(const uint8_t *data, size_t length)
{
    buffer.insert(buffer.end(), data, data + length);
}

RequestAssembler::Outcome RequestAssembler::next(Request &request, Bytes &dropped)
{
    dropped.clear();
    if (buffer.empty()) {
        return Outcome::NeedMore;
    }
    const size_t lengthByte = buffer[0];
    if (lengthByte < 2) {
        dropped.assign(buffer.begin(), buffer.begin() + 1);
        buffer.erase(buffer.begin());
        return Outcome::BadLength;
    }
    const size_t total = lengthByte + 1;
    if (buffer.size() < total) {
        return Outcome::NeedMore;
    }
    Bytes raw(buffer.begin(), buffer.begin() + static_cast<long>(total));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(total));
    const uint8_t channelBits = raw[1] & 0xC0;
    if (channelBits != static_cast<uint8_t>(Channel::Confirmation)) {
        dropped = raw;
        return Outcome::BadChannel;
    }
    if (checksum6(channelBits, raw[2], raw.data() + 3, raw.size() - 3) != (raw[1] & 0x3F)) {
        dropped = raw;
        return Outcome::BadChecksum;
    }
    request.command = raw[2];
    request.payload.assign(raw.begin() + 3, raw.end());
    request.raw = std::move(raw);
    return Outcome::Complete;
}

Bytes RequestAssembler::takePartial()
{
    Bytes partial;
    partial.swap(buffer);
    return partial;
}

} // namespace mavrosim
