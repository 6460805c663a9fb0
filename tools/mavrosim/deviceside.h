#pragma once

// The adapter as an IO-Link device toward an external master (device mode): its process data
// input and the master's output, the events it sends, its ISDU entries and the master's ISDU
// requests, which come from outside (the control commands or a test) and are answered by the
// program.

#include "mavrosim/telegram.h"

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace mavrosim {

struct Reply;

class DeviceSide
{
public:
    explicit DeviceSide(int pdInDelayMs);

    // Commands 0x31 to 0x3B; false for any other command.
    bool handles(uint8_t command) const;
    Reply handle(const Request &request, int64_t nowMs);

    // An ISDU request of the external master as the adapter hands it over: kind, index (low
    // byte first), subindex, for kinds 1 and 3 a 16-bit value, then the data.
    void queueMasterRequest(const Bytes &record) { requests.push_back(record); }
    void setMasterOutput(const Bytes &output) { masterOutput = output; }

    const std::vector<Bytes> &getResponses() const { return responses; }
    const std::vector<Bytes> &getSentEvents() const { return sentEvents; }
    const Bytes &getProcessDataInput() const { return pdIn; }
    bool isProcessDataInputValid() const { return !pdInInvalid; }
    size_t getIsduEntryCount() const { return entries.size(); }

private:
    uint8_t getStatus(int64_t nowMs) const;

    struct Entry
    {
        uint8_t flags = 0;
        Bytes value;
    };

    int pdInDelayMs;
    Bytes pdIn;
    bool pdInInvalid = true;
    int64_t pdInTakenAt = -1;
    Bytes masterOutput;
    std::deque<Bytes> requests;
    std::vector<Bytes> responses;
    std::vector<Bytes> sentEvents;
    std::map<std::pair<uint16_t, uint8_t>, Entry> entries;
};

} // namespace mavrosim
