/*
 * Models a sensor as a table of ISDU entries and a process data layout, both held in its
 * configuration. Reads and writes look an entry up by index and subindex and return 0 or an ISDU
 * error code. Writes change the values in that table, and a system command can set them back to
 * their defaults. Process data is computed from the elapsed time alone, so it does not depend on
 * the entries.
 */
#include "mavrosim/sensor.h"

#include <algorithm>
#include <cmath>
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

} // namespace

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
    // Recorded only after the length and the list have been checked, so a refused command leaves
    // the previous one standing.
    lastSystemCommand = command;
    // 0x82: restore factory settings.
    if (command == 0x82) {
        restoreDefaults();
    }
    return 0;
}

uint16_t Sensor::write(uint16_t index, uint8_t subindex, const Bytes &data)
{
    // Without configured system commands this index is treated like any other and looked up in the
    // entries.
    if (index == systemCommandIndex && !config.systemCommands.empty()) {
        return subindex == 0 ? runSystemCommand(data) : isduerror::SubindexNotAvailable;
    }
    if (!hasIndex(index)) {
        return isduerror::IndexNotAvailable;
    }
    IsduEntry *entry = nullptr;
    for (IsduEntry &candidate : config.entries) {
        if (candidate.index == index && candidate.subindex == subindex) {
            entry = &candidate;
        }
    }
    if (!entry) {
        // A whole record is not written through subindex 0 here.
        return subindex == 0 ? isduerror::AccessDenied : isduerror::SubindexNotAvailable;
    }
    if (entry->access == Access::ReadOnly) {
        return isduerror::AccessDenied;
    }
    // Strings and octets may be shorter than their limit, even empty, while numbers must have
    // exactly their width.
    switch (entry->kind) {
    case ValueKind::String:
    case ValueKind::Octets:
        if (data.size() > entry->maxLength) {
            return isduerror::LengthOverrun;
        }
        break;
    case ValueKind::Unsigned:
    case ValueKind::Signed: {
        if (data.size() > entry->width) {
            return isduerror::LengthOverrun;
        }
        if (data.size() < entry->width) {
            return isduerror::LengthUnderrun;
        }
        const int64_t value = decodeNumber(data, entry->kind == ValueKind::Signed);
        // Both bounds are allowed values. For a signed entry of width 1 with a minimum of -10, the
        // byte FF is -1 and passes that bound.
        if (entry->hasRange && (value < entry->minimum || value > entry->maximum)) {
            return isduerror::ValueOutOfRange;
        }
        break;
    }
    }
    // Reached only after all checks, so a refused write keeps the old value.
    entry->value = data;
    return 0;
}

Bytes Sensor::getProcessDataInput(int64_t elapsedMs) const
{
    Bytes data;
    // A period of zero or less becomes 1, which avoids a division by zero and holds the phase at
    // 0.
    const int64_t period = config.pdPeriodMs > 0 ? config.pdPeriodMs : 1;
    const double phase = static_cast<double>(elapsedMs % period) / static_cast<double>(period);
    for (const PdField &field : config.pdIn) {
        // The largest value of the field, 255 for 8 bits. A quarter into the period, a ramp gives
        // 63 (63.75 cut off) and a sine its peak of 255.
        const double top = std::ldexp(1.0, field.bits) - 1.0;
        uint32_t value = 0;
        switch (field.kind) {
        case PdField::Kind::Ramp:
            value = static_cast<uint32_t>(phase * top);
            break;
        case PdField::Kind::Sine:
            value =
                static_cast<uint32_t>(std::lround((std::sin(2 * M_PI * phase) + 1.0) / 2.0 * top));
            break;
        case PdField::Kind::Constant:
            value = field.constant;
            break;
        }
        // Sends the high byte first: 0x1234 in 16 bits is shifted by 8 and then 0, giving 12 34.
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
