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
} // namespace isduerror

constexpr uint16_t systemCommandIndex = 2;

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
        Constant
    };
    Kind kind = Kind::Ramp;
    int bits = 16; // 8, 16, 24 or 32
    uint32_t constant = 0;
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

private:
    const IsduEntry *find(uint16_t index, uint8_t subindex) const;
    bool hasIndex(uint16_t index) const;
    uint16_t runSystemCommand(const Bytes &data);

    SensorConfig config;
    int lastSystemCommand = -1;
};

// The sensor that mavrosim simulates unless told otherwise.
SensorConfig defaultSensorConfig();
const char *defaultSensorText();
const char *sensorFileFormat();

// Reads a sensor file (format: sensorFileFormat()). On failure `error` says file, line and why.
bool loadSensorFile(const std::string &path, SensorConfig &config, std::string &error);
bool parseSensorText(const std::string &text, const std::string &name, SensorConfig &config,
                     std::string &error);
// "sine:16,ramp:8,const:8=0x55": the process data input layout, first octet first.
bool parsePdLayout(const std::string &text, std::vector<PdField> &fields, std::string &error);

} // namespace mavrosim
