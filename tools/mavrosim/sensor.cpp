#include "mavrosim/sensor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace mavrosim {

namespace {

// Reads the bytes high byte first; empty data gives 0. For signed FF FE the value is 0xFFFE, and
// filling the bits from 16 upward with ones gives -2.
int64_t decodeNumber(const Bytes &data, bool isSigned)
{
    uint64_t value = 0;
    for (uint8_t byte : data) {
        value = value << 8 | byte;
    }
    if (isSigned && !data.empty() && (data[0] & 0x80)) {
        const unsigned bits = static_cast<unsigned>(data.size() * 8);
        // Eight bytes already fill the value, and shifting a 64-bit number by 64 is undefined.
        if (bits < 64) {
            value |= ~uint64_t{0} << bits;
        }
    }
    return static_cast<int64_t>(value);
}

// Whether data fits an entry: the length a string or octets may have, the width and range of a
// number; 0 or the ISDU error.
uint16_t checkValue(const IsduEntry &entry, const Bytes &data)
{
    switch (entry.kind) {
    case ValueKind::String:
    case ValueKind::Octets:
        return data.size() > entry.maxLength ? isduerror::LengthOverrun : 0;
    case ValueKind::Unsigned:
    case ValueKind::Signed: {
        if (data.size() > entry.width) {
            return isduerror::LengthOverrun;
        }
        if (data.size() < entry.width) {
            return isduerror::LengthUnderrun;
        }
        const int64_t value = decodeNumber(data, entry.kind == ValueKind::Signed);
        if (entry.hasRange && (value < entry.minimum || value > entry.maximum)) {
            return isduerror::ValueOutOfRange;
        }
        return 0;
    }
    }
    return 0;
}

} // namespace

const char *blockCommandName(uint8_t command)
{
    switch (command) {
    case blockcommand::ParamDownloadStart:
        return "ParamDownloadStart";
    case blockcommand::ParamDownloadEnd:
        return "ParamDownloadEnd";
    case blockcommand::ParamDownloadStore:
        return "ParamDownloadStore";
    case blockcommand::ParamBreak:
        return "ParamBreak";
    default:
        return nullptr;
    }
}

Sensor::Sensor(SensorConfig config)
    : config(std::move(config))
{
}

const IsduEntry *Sensor::find(uint16_t index, uint8_t subindex) const
{
    for (const IsduEntry &entry : config.entries) {
        if (entry.index == index && entry.subindex == subindex) {
            return &entry;
        }
    }
    return nullptr;
}

bool Sensor::hasIndex(uint16_t index) const
{
    return std::any_of(config.entries.begin(), config.entries.end(),
                       [index](const IsduEntry &entry) { return entry.index == index; });
}

// `data` is emptied first and stays empty with every error. An entry stored under the exact
// subindex is preferred, so a record is put together only when it has no entry of its own at
// subindex 0.
uint16_t Sensor::read(uint16_t index, uint8_t subindex, Bytes &data) const
{
    data.clear();
    if (index == systemCommandIndex && !config.systemCommands.empty()) {
        return isduerror::AccessDenied;
    }
    if (!hasIndex(index)) {
        return isduerror::IndexNotAvailable;
    }
    if (const IsduEntry *entry = find(index, subindex)) {
        if (entry->access == Access::WriteOnly) {
            return isduerror::AccessDenied;
        }
        data = entry->value;
        return 0;
    }
    if (subindex != 0) {
        return isduerror::SubindexNotAvailable;
    }
    // Subindex 0 of a record is the whole record, its subindexes in ascending order.
    std::vector<const IsduEntry *> parts;
    for (const IsduEntry &entry : config.entries) {
        if (entry.index == index) {
            parts.push_back(&entry);
        }
    }
    std::sort(parts.begin(), parts.end(),
              [](const IsduEntry *a, const IsduEntry *b) { return a->subindex < b->subindex; });
    // One write-only part refuses the whole record, and the bytes gathered so far are dropped.
    // Parts 1 = 0A and 2 = 0B give 0A 0B in whatever order they are configured.
    for (const IsduEntry *part : parts) {
        if (part->access == Access::WriteOnly) {
            data.clear();
            return isduerror::AccessDenied;
        }
        data.insert(data.end(), part->value.begin(), part->value.end());
    }
    return 0;
}

uint16_t Sensor::runSystemCommand(const Bytes &data)
{
    if (data.size() > 1) {
        return isduerror::LengthOverrun;
    }
    if (data.empty()) {
        return isduerror::LengthUnderrun;
    }
    const uint8_t command = data[0];
    if (std::find(config.systemCommands.begin(), config.systemCommands.end(), command) ==
        config.systemCommands.end()) {
        return isduerror::FunctionNotAvailable;
    }
    lastSystemCommand = command;
    if (blockCommandName(command)) {
        return runBlockCommand(command);
    }
    // 0x82: restore factory settings.
    if (command == 0x82) {
        restoreDefaults();
    }
    return 0;
}

uint16_t Sensor::runBlockCommand(uint8_t command)
{
    switch (command) {
    case blockcommand::ParamDownloadStart:
        // A start within a block begins it anew.
        inBlock = true;
        blockEntries = config.entries;
        return 0;
    case blockcommand::ParamDownloadEnd:
    case blockcommand::ParamDownloadStore:
        if (!inBlock) {
            return isduerror::FunctionTemporarilyUnavailable;
        }
        inBlock = false;
        if (faults.refuseSet) {
            blockEntries.clear();
            return isduerror::InconsistentParameterSet;
        }
        config.entries = std::move(blockEntries);
        blockEntries.clear();
        ++takenSets;
        return 0;
    default: // ParamBreak
        inBlock = false;
        blockEntries.clear();
        return 0;
    }
}

bool Sensor::isLocked() const
{
    if (const IsduEntry *whole = find(deviceAccessLocksIndex, 0)) {
        return !whole->value.empty() && (whole->value.back() & 0x01);
    }
    const IsduEntry *parameterAccess = find(deviceAccessLocksIndex, 1);
    return parameterAccess && !parameterAccess->value.empty() && parameterAccess->value.back();
}

uint16_t Sensor::write(uint16_t index, uint8_t subindex, const Bytes &data)
{
    if (index == systemCommandIndex && !config.systemCommands.empty()) {
        return subindex == 0 ? runSystemCommand(data) : isduerror::SubindexNotAvailable;
    }
    if (!hasIndex(index)) {
        return isduerror::IndexNotAvailable;
    }
    if (static_cast<int>(index) == faults.refusedIndex) {
        return faults.refusedIndexError;
    }
    if (index != deviceAccessLocksIndex && isLocked()) {
        return isduerror::AccessDenied;
    }
    return inBlock ? writeInto(blockEntries, index, subindex, data)
                   : writeInto(config.entries, index, subindex, data);
}

uint16_t Sensor::writeInto(std::vector<IsduEntry> &entries, uint16_t index, uint8_t subindex,
                           const Bytes &data) const
{
    std::vector<IsduEntry *> parts;
    for (IsduEntry &candidate : entries) {
        if (candidate.index == index && candidate.subindex == subindex) {
            if (candidate.access == Access::ReadOnly) {
                return isduerror::AccessDenied;
            }
            const uint16_t error = checkValue(candidate, data);
            if (error == 0) {
                candidate.value = data;
            }
            return error;
        }
        if (candidate.index == index) {
            parts.push_back(&candidate);
        }
    }
    if (subindex != 0) {
        return isduerror::SubindexNotAvailable;
    }
    // Subindex 0 of a record held by its items sets the items one after the other, each as
    // long as it is now: the layout a read of subindex 0 gives. Read-only items keep their
    // value; the whole write is refused before anything changes.
    std::sort(parts.begin(), parts.end(),
              [](const IsduEntry *a, const IsduEntry *b) { return a->subindex < b->subindex; });
    size_t total = 0;
    for (const IsduEntry *part : parts) {
        total += part->value.size();
    }
    if (data.size() != total) {
        return data.size() > total ? isduerror::LengthOverrun : isduerror::LengthUnderrun;
    }
    std::vector<Bytes> slices;
    auto next = data.begin();
    for (const IsduEntry *part : parts) {
        Bytes slice(next, next + static_cast<std::ptrdiff_t>(part->value.size()));
        next += static_cast<std::ptrdiff_t>(part->value.size());
        if (part->access == Access::ReadOnly && slice != part->value) {
            return isduerror::AccessDenied;
        }
        if (const uint16_t error = checkValue(*part, slice)) {
            return error;
        }
        slices.push_back(std::move(slice));
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->value = slices[i];
    }
    return 0;
}

Bytes Sensor::getProcessDataInput(int64_t elapsedMs) const
{
    Bytes data;
    const int64_t period = config.pdPeriodMs > 0 ? config.pdPeriodMs : 1;
    const double phase = static_cast<double>(elapsedMs % period) / static_cast<double>(period);
    const double swing = (std::sin(2 * M_PI * phase) + 1.0) / 2.0;
    for (const PdField &field : config.pdIn) {
        if (field.kind == PdField::Kind::Text) {
            // Tenths of seconds since the start, as many of the last digits as fit.
            std::string digits = std::to_string(elapsedMs / 100);
            const size_t octets = static_cast<size_t>(field.bits / 8);
            digits = digits.size() >= octets ? digits.substr(digits.size() - octets)
                                             : std::string(octets - digits.size(), '0') + digits;
            data.insert(data.end(), digits.begin(), digits.end());
            continue;
        }
        const double span = field.high - field.low;
        uint32_t value = 0;
        switch (field.kind) {
        case PdField::Kind::Ramp:
            // Two's complement in the field's bits where the span is signed.
            value =
                static_cast<uint32_t>(static_cast<int64_t>(std::floor(field.low + phase * span)));
            break;
        case PdField::Kind::Sine:
            value = static_cast<uint32_t>(std::llround(field.low + swing * span));
            break;
        case PdField::Kind::Constant:
            value = field.constant;
            break;
        case PdField::Kind::FloatRamp:
        case PdField::Kind::FloatSine: {
            const double share = field.kind == PdField::Kind::FloatRamp ? phase : swing;
            const float number = static_cast<float>(field.low + share * (field.high - field.low));
            std::memcpy(&value, &number, sizeof value);
            break;
        }
        case PdField::Kind::Text:
            break;
        }
        for (int shift = field.bits - 8; shift >= 0; shift -= 8) {
            data.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    return data;
}

void Sensor::restoreDefaults()
{
    // Sets the values directly and not through write, so read-only entries are reset as well.
    for (IsduEntry &entry : config.entries) {
        entry.value = entry.defaultValue;
    }
}

} // namespace mavrosim
