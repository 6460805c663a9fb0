#pragma once

// The simulated IO-Link sensor behind the adapter: an ISDU store, the system command index and
// the process data it produces.

#include "mavrosim/telegram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrosim {

// IO-Link ISDU error codes (error code high byte, additional code low byte).
namespace isduerror {
constexpr uint16_t IndexNotAvailable = 0x8011;
constexpr uint16_t SubindexNotAvailable = 0x8012;
constexpr uint16_t AccessDenied = 0x8023;
constexpr uint16_t ValueOutOfRange = 0x8030;
constexpr uint16_t LengthOverrun = 0x8033;
constexpr uint16_t LengthUnderrun = 0x8034;
constexpr uint16_t FunctionNotAvailable = 0x8035;
constexpr uint16_t FunctionTemporarilyUnavailable = 0x8036;
constexpr uint16_t InconsistentParameterSet = 0x8041;
} // namespace isduerror

constexpr uint16_t systemCommandIndex = 2;
// Device Access Locks: bit 0 of its record locks every other parameter against writes.
constexpr uint16_t deviceAccessLocksIndex = 12;

// The system commands of block parameterisation: between start and end the sensor collects the
// writes and takes them as one set at the end (ParamDownloadStore also keeps it for data
// storage); ParamBreak drops what was collected.
namespace blockcommand {
constexpr uint8_t ParamDownloadStart = 0x03;
constexpr uint8_t ParamDownloadEnd = 0x04;
constexpr uint8_t ParamDownloadStore = 0x05;
constexpr uint8_t ParamBreak = 0x06;
} // namespace blockcommand
// The name of a block parameterisation command, or null for any other byte.
const char *blockCommandName(uint8_t command);

// What the sensor refuses although the request is sound, so that every path of a parameter
// download can be tried.
struct SensorFaults
{
    bool refuseSet = false; // ParamDownloadEnd and ParamDownloadStore answer 0x8041
    int refusedIndex = -1;  // every write of this index answers refusedIndexError
    uint16_t refusedIndexError = isduerror::ValueOutOfRange;
};

enum class Access
{
    ReadOnly,
    WriteOnly,
    ReadWrite
};
enum class ValueKind
{
    String,
    Octets,
    Unsigned,
    Signed
};

struct IsduEntry
{
    uint16_t index = 0;
    uint8_t subindex = 0;
    Access access = Access::ReadWrite;
    ValueKind kind = ValueKind::Octets;
    Bytes value;
    Bytes defaultValue;
    size_t maxLength = 0; // strings and octets
    size_t width = 0;     // numbers, in bytes
    bool hasRange = false;
    int64_t minimum = 0;
    int64_t maximum = 0;
};

struct PdField
{
    enum class Kind
    {
        Ramp,
        Sine,
        Constant,
        FloatRamp, // an IEEE 754 single-precision number from low to high
        FloatSine, // ... swinging between low and high
        Text       // decimal digits that count up, an ASCII string of bits / 8 octets
    };
    Kind kind = Kind::Ramp;
    int bits = 16; // 8, 16, 24 or 32; 32 for the floats; 8 to 256 for text
    uint32_t constant = 0;
    // The span a ramp or sine moves over (the whole of its bits unless bounded, signed in two's
    // complement where low is negative), or that of a float.
    double low = 0.0;
    double high = 0.0;
};

struct SensorConfig
{
    std::vector<IsduEntry> entries;
    std::vector<PdField> pdIn;
    size_t pdOutLength = 0;
    int pdPeriodMs = 10000;
    std::vector<uint8_t> systemCommands;
};

class Sensor
{
public:
    explicit Sensor(SensorConfig config);

    // 0 and the data, or an ISDU error code.
    uint16_t read(uint16_t index, uint8_t subindex, Bytes &data) const;
    uint16_t write(uint16_t index, uint8_t subindex, const Bytes &data);

    // The process data input at `elapsedMs` after the start: big-endian fields in layout order.
    Bytes getProcessDataInput(int64_t elapsedMs) const;
    size_t getProcessDataOutputLength() const { return config.pdOutLength; }
    int getLastSystemCommand() const { return lastSystemCommand; }
    void restoreDefaults();
    void setFaults(const SensorFaults &sensorFaults) { faults = sensorFaults; }
    // Between ParamDownloadStart and its end or break.
    bool isInBlock() const { return inBlock; }
    // Parameter sets taken at ParamDownloadEnd or ParamDownloadStore.
    int getTakenSets() const { return takenSets; }

private:
    const IsduEntry *find(uint16_t index, uint8_t subindex) const;
    bool hasIndex(uint16_t index) const;
    bool isLocked() const;
    uint16_t runSystemCommand(const Bytes &data);
    uint16_t runBlockCommand(uint8_t command);
    // A write into these entries: the sensor's own, or those collected in block mode.
    uint16_t writeInto(std::vector<IsduEntry> &entries, uint16_t index, uint8_t subindex,
                       const Bytes &data) const;

    SensorConfig config;
    SensorFaults faults;
    int lastSystemCommand = -1;
    bool inBlock = false;
    std::vector<IsduEntry> blockEntries;
    int takenSets = 0;
};

// The sensor that mavrosim simulates unless told otherwise.
SensorConfig defaultSensorConfig();
const char *defaultSensorText();
const char *sensorFileFormat();

// Reads a sensor file (format: sensorFileFormat()). On failure `error` says file, line and why.
bool loadSensorFile(const std::string &path, SensorConfig &config, std::string &error);
bool parseSensorText(const std::string &text, const std::string &name, SensorConfig &config,
                     std::string &error);
// "sine:16,ramp:24:0:100000,const:8=0x55,fsine:-10:10,text:6": the process data input
// layout, first octet first.
bool parsePdLayout(const std::string &text, std::vector<PdField> &fields, std::string &error);

} // namespace mavrosim
