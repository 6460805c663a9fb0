#include "mavrosim/sensor.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mavrosim {

const char *sensorFileFormat()
{
    return R"(A sensor file describes the simulated sensor, one statement a line; '#' starts a comment.

  pd-in LAYOUT        process data input fields, first octet first, separated by commas:
                      sine:BITS, ramp:BITS or const:BITS=VALUE, BITS one of 8, 16, 24, 32;
                      sine:BITS:LOW:HIGH or ramp:BITS:LOW:HIGH, a number swinging or rising
                      between LOW and HIGH (signed, two's complement, where LOW is negative;
                      without them over all of BITS);
                      fsine:LOW:HIGH or framp:LOW:HIGH, a Float32 swinging or rising between
                      the two numbers; text:OCTETS, decimal digits that count up (tenths of
                      seconds), as many as OCTETS (1 to 32)
                      (at most 32 bytes in all; an empty layout: no process data input)
  pd-out BYTES        length of the process data output (0 to 32)
  pd-period MS        period of the sine and ramp fields
  syscmd CODE...      system commands accepted at index 2 (0x82 restores the defaults);
                      without this line index 2 is an ordinary index. With 0x03 to 0x06 the
                      sensor takes block parameterisation: after ParamDownloadStart (0x03) it
                      collects the writes and takes them as one set at ParamDownloadEnd
                      (0x04) or ParamDownloadStore (0x05); ParamBreak (0x06) drops them.
                      Reads show the set in force.
  isdu INDEX SUBINDEX ACCESS TYPE VALUE [max LENGTH] [range MIN MAX]
                      one ISDU entry: ACCESS ro, wo or rw; TYPE string (VALUE in double
                      quotes, \" and \\ escaped), octets (VALUE hex digits, '-' for none),
                      u8 u16 u24 u32 i8 i16 i32 (VALUE a number, 0x for hexadecimal);
                      max: longest string or octets a write may bring (default: the value's
                      length); range: the numbers a write may bring
                      Subindex 0 of an index that has only subindexes reads the whole record
                      (at most 232 bytes) and writes it item by item, each as long as it is
                      (read-only items must keep their value).
                      Bit 0 of index 12 (Device Access Locks) set: every write but those of
                      index 2 and 12 answers ISDU error 0x8023 (access denied).

Numbers are decimal or hexadecimal with 0x.
)";
}

const char *defaultSensorText()
{
    return R"(# The built-in sensor: a simulated distance sensor.
pd-in sine:16,ramp:8,const:8=0x01
pd-out 2
pd-period 10000
syscmd 0x80 0x81 0x82 0xA0
isdu 16 0 ro string "Norvane Messtechnik GmbH"
isdu 17 0 ro string "Sensors for every distance"
isdu 18 0 ro string "MVS-100 simulated sensor"
isdu 19 0 ro string "MVS-100"
isdu 20 0 ro string "Simulated distance sensor"
isdu 21 0 ro string "SIM0000001"
isdu 22 0 ro string "HW 1.0"
isdu 23 0 ro string "FW 1.0.0"
isdu 24 0 rw string "" max 32
isdu 64 0 rw u16 500 range 10 5000
isdu 65 0 rw u8 1 range 0 3
isdu 66 1 rw u16 100 range 0 1000
isdu 66 2 rw u16 200 range 0 1000
isdu 67 0 rw octets 00112233 max 8
isdu 68 0 wo u8 0
isdu 69 0 ro i16 -40
)";
}

namespace {

bool parseFloat(const std::string &text, double &value)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char *end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseNumber(const std::string &text, int64_t &value)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char *end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

// Splits a line into words; a double-quoted word may hold blanks and escapes.
bool splitWords(const std::string &line, std::vector<std::string> &words, std::string &error)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    c = line[i++];
                }
                word += c;
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
            // Marks the word as quoted, so that "" stays a word of its own.
            words.push_back("\"" + word);
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

bool parseHex(const std::string &text, Bytes &bytes)
{
    bytes.clear();
    if (text == "-") {
        return true;
    }
    if (text.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i += 2) {
        char *end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

bool parseType(const std::string &type, IsduEntry &entry)
{
    struct Numeric
    {
        const char *name;
        ValueKind kind;
        size_t width;
    };
    static const Numeric numerics[] = {
        {"u8", ValueKind::Unsigned, 1},  {"u16", ValueKind::Unsigned, 2},
        {"u24", ValueKind::Unsigned, 3}, {"u32", ValueKind::Unsigned, 4},
        {"i8", ValueKind::Signed, 1},    {"i16", ValueKind::Signed, 2},
        {"i32", ValueKind::Signed, 4},
    };
    if (type == "string") {
        entry.kind = ValueKind::String;
        return true;
    }
    if (type == "octets") {
        entry.kind = ValueKind::Octets;
        return true;
    }
    for (const Numeric &numeric : numerics) {
        if (type == numeric.name) {
            entry.kind = numeric.kind;
            entry.width = numeric.width;
            return true;
        }
    }
    return false;
}

bool parseIsdu(const std::vector<std::string> &words, IsduEntry &entry, std::string &error)
{
    if (words.size() < 6) {
        error = "isdu needs INDEX SUBINDEX ACCESS TYPE VALUE";
        return false;
    }
    int64_t index = 0;
    int64_t subindex = 0;
    if (!parseNumber(words[1], index) || index < 0 || index > 0xFFFF) {
        error = "index must be 0 to 65535";
        return false;
    }
    if (!parseNumber(words[2], subindex) || subindex < 0 || subindex > 0xFF) {
        error = "subindex must be 0 to 255";
        return false;
    }
    entry.index = static_cast<uint16_t>(index);
    entry.subindex = static_cast<uint8_t>(subindex);
    if (words[3] == "ro") {
        entry.access = Access::ReadOnly;
    } else if (words[3] == "wo") {
        entry.access = Access::WriteOnly;
    } else if (words[3] == "rw") {
        entry.access = Access::ReadWrite;
    } else {
        error = "access must be ro, wo or rw";
        return false;
    }
    if (!parseType(words[4], entry)) {
        error = "unknown type '" + words[4] + "'";
        return false;
    }
    const std::string &value = words[5];
    switch (entry.kind) {
    case ValueKind::String:
        if (value.empty() || value[0] != '"') {
            error = "a string value must be in double quotes";
            return false;
        }
        entry.value.assign(value.begin() + 1, value.end());
        break;
    case ValueKind::Octets:
        if (!parseHex(value, entry.value)) {
            error = "octets must be pairs of hex digits";
            return false;
        }
        break;
    case ValueKind::Unsigned:
    case ValueKind::Signed: {
        int64_t number = 0;
        if (!parseNumber(value, number)) {
            error = "'" + value + "' is not a number";
            return false;
        }
        entry.value.clear();
        for (int shift = static_cast<int>(entry.width * 8) - 8; shift >= 0; shift -= 8) {
            entry.value.push_back(static_cast<uint8_t>(static_cast<uint64_t>(number) >> shift));
        }
        break;
    }
    }
    entry.maxLength = entry.value.size();
    for (size_t i = 6; i < words.size(); ++i) {
        int64_t first = 0;
        int64_t second = 0;
        if (words[i] == "max" && i + 1 < words.size() && parseNumber(words[i + 1], first) &&
            first >= 0 && first <= 232) {
            entry.maxLength = static_cast<size_t>(first);
            i += 1;
        } else if (words[i] == "range" && i + 2 < words.size() &&
                   parseNumber(words[i + 1], first) && parseNumber(words[i + 2], second)) {
            entry.hasRange = true;
            entry.minimum = first;
            entry.maximum = second;
            i += 2;
        } else {
            error = "unexpected '" + words[i] + "'";
            return false;
        }
    }
    if (entry.value.size() > entry.maxLength) {
        error = "the value is longer than its max";
        return false;
    }
    // An ISDU read result carries at most 232 data bytes.
    if (entry.maxLength > 232) {
        error = "values are at most 232 bytes long";
        return false;
    }
    entry.defaultValue = entry.value;
    return true;
}

// The most a read of subindex 0 can bring: all subindexes of the record at their longest.
size_t recordCapacity(const std::vector<IsduEntry> &entries, uint16_t index)
{
    size_t total = 0;
    for (const IsduEntry &entry : entries) {
        if (entry.index == index && entry.subindex != 0) {
            total += entry.width > 0 ? entry.width : entry.maxLength;
        }
    }
    return total;
}

std::vector<std::string> splitAt(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    if (parts.empty() || text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// The span of a ramp or sine: BITS alone moves over all of them, BITS:LOW:HIGH between the two,
// which must fit the bits (as signed numbers where LOW is negative).
bool parseBounds(const std::vector<std::string> &parts, PdField &field, std::string &error)
{
    const int64_t unsignedTop = (int64_t{1} << field.bits) - 1;
    if (parts.size() == 1) {
        field.low = 0.0;
        field.high = static_cast<double>(unsignedTop);
        return true;
    }
    int64_t low = 0;
    int64_t high = 0;
    if (!parseNumber(parts[1], low) || !parseNumber(parts[2], high)) {
        error = "LOW and HIGH must be numbers";
        return false;
    }
    if (low > high) {
        error = "LOW must not be above HIGH";
        return false;
    }
    const bool isSigned = low < 0;
    const int64_t lowest = isSigned ? -(int64_t{1} << (field.bits - 1)) : 0;
    const int64_t highest = isSigned ? (int64_t{1} << (field.bits - 1)) - 1 : unsignedTop;
    if (low < lowest || high > highest) {
        error = "LOW and HIGH must lie within " + std::to_string(lowest) + " and " +
                std::to_string(highest) + " for " + std::to_string(field.bits) +
                (isSigned ? " signed bits" : " bits");
        return false;
    }
    field.low = static_cast<double>(low);
    field.high = static_cast<double>(high);
    return true;
}

} // namespace

bool parsePdLayout(const std::string &text, std::vector<PdField> &fields, std::string &error)
{
    fields.clear();
    size_t totalBits = 0;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (item.empty()) {
            continue;
        }
        PdField field;
        const size_t colon = item.find(':');
        const std::string kind = item.substr(0, colon);
        std::string rest = colon == std::string::npos ? std::string() : item.substr(colon + 1);
        if (kind == "fsine" || kind == "framp") {
            field.kind = kind == "fsine" ? PdField::Kind::FloatSine : PdField::Kind::FloatRamp;
            const size_t separator = rest.find(':');
            if (separator == std::string::npos ||
                !parseFloat(rest.substr(0, separator), field.low) ||
                !parseFloat(rest.substr(separator + 1), field.high)) {
                error = kind + " needs LOW:HIGH";
                return false;
            }
            field.bits = 32;
            totalBits += 32;
            fields.push_back(field);
            continue;
        }
        if (kind == "text") {
            field.kind = PdField::Kind::Text;
            int64_t octets = 0;
            if (!parseNumber(rest, octets) || octets < 1 || octets > 32) {
                error = "text needs OCTETS from 1 to 32";
                return false;
            }
            field.bits = static_cast<int>(octets * 8);
            totalBits += static_cast<size_t>(field.bits);
            fields.push_back(field);
            continue;
        }
        if (kind == "sine") {
            field.kind = PdField::Kind::Sine;
        } else if (kind == "ramp") {
            field.kind = PdField::Kind::Ramp;
        } else if (kind == "const") {
            field.kind = PdField::Kind::Constant;
            const size_t equals = rest.find('=');
            int64_t constant = 0;
            if (equals == std::string::npos || !parseNumber(rest.substr(equals + 1), constant)) {
                error = "const needs BITS=VALUE";
                return false;
            }
            field.constant = static_cast<uint32_t>(constant);
            rest = rest.substr(0, equals);
        } else {
            error = "unknown process data field '" + kind + "'";
            return false;
        }
        const std::vector<std::string> parts = splitAt(rest, ':');
        int64_t bits = 0;
        if (!parseNumber(parts[0], bits) || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
            error = "field width must be 8, 16, 24 or 32 bits";
            return false;
        }
        field.bits = static_cast<int>(bits);
        const bool moves = field.kind != PdField::Kind::Constant;
        if (parts.size() != 1 && (!moves || parts.size() != 3)) {
            error = moves ? kind + " needs BITS or BITS:LOW:HIGH" : "const needs BITS=VALUE";
            return false;
        }
        if (moves && !parseBounds(parts, field, error)) {
            error = item + ": " + error;
            return false;
        }
        totalBits += static_cast<size_t>(bits);
        fields.push_back(field);
    }
    if (totalBits > 32 * 8) {
        error = "process data input is longer than 32 bytes";
        return false;
    }
    return true;
}

bool parseSensorText(const std::string &text, const std::string &name, SensorConfig &config,
                     std::string &error)
{
    SensorConfig parsed;
    std::stringstream stream(text);
    std::string line;
    int lineNumber = 0;
    std::vector<std::string> words;
    auto fail = [&](const std::string &why) {
        error = name + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(stream, line)) {
        ++lineNumber;
        std::string why;
        if (!splitWords(line, words, why)) {
            return fail(why);
        }
        if (words.empty()) {
            continue;
        }
        const std::string &keyword = words[0];
        int64_t number = 0;
        if (keyword == "pd-in") {
            if (!parsePdLayout(words.size() > 1 ? words[1] : std::string(), parsed.pdIn, why)) {
                return fail(why);
            }
        } else if (keyword == "pd-out") {
            if (words.size() != 2 || !parseNumber(words[1], number) || number < 0 || number > 32) {
                return fail("pd-out needs a length of 0 to 32 bytes");
            }
            parsed.pdOutLength = static_cast<size_t>(number);
        } else if (keyword == "pd-period") {
            if (words.size() != 2 || !parseNumber(words[1], number) || number <= 0 ||
                number > 3600000) {
                return fail("pd-period needs a period in milliseconds");
            }
            parsed.pdPeriodMs = static_cast<int>(number);
        } else if (keyword == "syscmd") {
            for (size_t i = 1; i < words.size(); ++i) {
                if (!parseNumber(words[i], number) || number < 0 || number > 0xFF) {
                    return fail("a system command is a byte");
                }
                parsed.systemCommands.push_back(static_cast<uint8_t>(number));
            }
        } else if (keyword == "isdu") {
            IsduEntry entry;
            if (!parseIsdu(words, entry, why)) {
                return fail(why);
            }
            parsed.entries.push_back(entry);
            if (entry.subindex != 0 && recordCapacity(parsed.entries, entry.index) > 232) {
                return fail("the subindexes of index " + std::to_string(entry.index) +
                            " hold more than 232 bytes");
            }
        } else {
            return fail("unknown statement '" + keyword + "'");
        }
    }
    config = std::move(parsed);
    return true;
}

bool loadSensorFile(const std::string &path, SensorConfig &config, std::string &error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream content;
    content << file.rdbuf();
    return parseSensorText(content.str(), path, config, error);
}

SensorConfig defaultSensorConfig()
{
    SensorConfig config;
    std::string error;
    parseSensorText(defaultSensorText(), "built-in sensor", config, error);
    return config;
}

} // namespace mavrosim
