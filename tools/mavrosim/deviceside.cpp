/*
 * Keeps the adapter's state in its device role: process data in both directions, a table of ISDU
 * entries, and queues of requests, responses and events. handle checks a payload's length before
 * it touches that state, so a refused command changes nothing. The time comes in with the call and
 * matters only for status bit 7, which reports that new process data input is still within its
 * delay.
 */
#include "mavrosim/deviceside.h"

#include "mavrosim/adapter.h"

namespace mavrosim {

namespace {

enum Command : uint8_t
{
    DeviceStatus = 0x31,
    SetPdIn = 0x32,
    GetOdRequest = 0x33,
    SendEvent = 0x34,
    AddIsdu = 0x35,
    RemoveAllIsdu = 0x37,
    GetIsduValue = 0x38,
    SetIsduValue = 0x39,
    OdResponse = 0x3B,
};

constexpr size_t maxPdLength = 32;
constexpr size_t maxIsduLength = 232;

Reply confirm(uint8_t command, Bytes payload = {})
{
    return Reply{Channel::Confirmation, static_cast<uint8_t>(command | 0x80), std::move(payload)};
}

Reply refuse(uint8_t command, uint16_t code)
{
    return Reply{Channel::Error,
                 static_cast<uint8_t>(command | 0x80),
                 {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)}};
}

// Commands 0x38 and 0x39 give the index low byte first.
std::pair<uint16_t, uint8_t> lowFirstKey(const Bytes &payload)
{
    // Reads three bytes unchecked, so callers must test the length first. 40 00 02 gives index
    // 0x0040, subindex 2.
    return {static_cast<uint16_t>(payload[0] | payload[1] << 8), payload[2]};
}

} // namespace

DeviceSide::DeviceSide(int pdInDelayMs)
    : pdInDelayMs(pdInDelayMs)
{
}

bool DeviceSide::handles(uint8_t command) const
{
    // Tests a range, so the gaps 0x36 and 0x3A are claimed too and end in handle's default case. A
    // new code below the first or above the last needs this test widened.
    return command >= DeviceStatus && command <= OdResponse;
}

// Bit 4 flags invalid input, bit 6 a waiting request, bit 7 input not yet taken. Invalid input set
// at 1000 with a delay of 30 gives 0x90 at 1029 and 0x10 from 1030, if no request waits.
uint8_t DeviceSide::getStatus(int64_t nowMs) const
{
    uint8_t status = 0;
    if (pdInInvalid) {
        status |= 0x10;
    }
    if (!requests.empty()) {
        status |= 0x40;
    }
    if (pdInTakenAt >= 0 && nowMs < pdInTakenAt) {
        status |= 0x80;
    }
    return status;
}

Reply DeviceSide::handle(const Request &request, int64_t nowMs)
{
    const Bytes &payload = request.payload;
    const size_t length = payload.size();
    switch (request.command) {
    case DeviceStatus: {
        if (length != 0) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        Bytes status{getStatus(nowMs)};
        status.insert(status.end(), masterOutput.begin(), masterOutput.end());
        return confirm(request.command, status);
    }
    case SetPdIn:
        if (length < 1 || length > 1 + maxPdLength) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        // Any first byte other than 0 marks the input invalid. The bytes after it, possibly none,
        // replace the old input at once; the delay shows only in the status.
        pdInInvalid = payload[0] != 0;
        pdIn.assign(payload.begin() + 1, payload.end());
        pdInTakenAt = nowMs + pdInDelayMs;
        return confirm(request.command);
    case GetOdRequest: {
        if (length != 0) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        if (requests.empty()) {
            return refuse(request.command, adaptererror::NoOdRequest);
        }
        // Copied before the queue drops it; a record is handed out once, oldest first.
        Bytes record = requests.front();
        requests.pop_front();
        return confirm(request.command, record);
    }
    case SendEvent:
        if (length != 3) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        // Stored apart from the adapter's own event queue, so its ReadEvent does not return this
        // one.
        sentEvents.push_back(payload);
        return confirm(request.command);
    case AddIsdu: {
        // Index high byte first, subindex, 0, flags, count, data.
        if (length < 6 || length != 6u + payload[5] || payload[5] > maxIsduLength) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        const uint16_t index = static_cast<uint16_t>(payload[0] << 8 | payload[1]);
        if (index < 4 || index == 12) {
            return refuse(request.command, adaptererror::ValueOutOfRange);
        }
        // An entry with the same index and subindex is replaced, flags included.
        entries[{index, payload[2]}] = Entry{payload[4], Bytes(payload.begin() + 6, payload.end())};
        return confirm(request.command);
    }
    case RemoveAllIsdu:
        if (length != 0) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        entries.clear();
        return confirm(request.command);
    case GetIsduValue: {
        if (length != 3) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        auto found = entries.find(lowFirstKey(payload));
        if (found == entries.end()) {
            return refuse(request.command, adaptererror::NoIsduEntry);
        }
        return confirm(request.command, found->second.value);
    }
    case SetIsduValue: {
        if (length < 3 || length > 3 + maxIsduLength) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        auto found = entries.find(lowFirstKey(payload));
        if (found == entries.end()) {
            return refuse(request.command, adaptererror::NoIsduEntry);
        }
        // Only the value changes, and its length may differ from before; the flags given with
        // AddIsdu stay.
        found->second.value.assign(payload.begin() + 3, payload.end());
        return confirm(request.command);
    }
    case OdResponse:
        if (length < 1) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        responses.push_back(payload);
        return confirm(request.command);
    default:
        return refuse(request.command, adaptererror::UnknownCommand);
    }
}

} // namespace mavrosim
