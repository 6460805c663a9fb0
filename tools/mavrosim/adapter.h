#pragma once

// The simulated adapter: its parameters, its IO-Link port with the sensor behind it, the ISDU
// and event services. It answers one request at a time and knows nothing of the byte stream.

#include "mavrosim/deviceside.h"
#include "mavrosim/sensor.h"
#include "mavrosim/telegram.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace mavrosim {

// Codes of the adapter's error-channel confirmations.
namespace adaptererror {
constexpr uint16_t UnknownCommand = 0x0001;
constexpr uint16_t WrongRequestLength = 0x0002;
constexpr uint16_t UnknownParameter = 0x0003;
constexpr uint16_t ParameterAccess = 0x0004;
constexpr uint16_t ValueOutOfRange = 0x0005;
constexpr uint16_t NoIsduResult = 0x0006;
constexpr uint16_t NoEvent = 0x0007;
constexpr uint16_t IsduBusy = 0x0008;
constexpr uint16_t NoIsduEntry = 0x0009; // device side: no ISDU entry of that index
constexpr uint16_t NoOdRequest = 0x000A; // device side: no ISDU request of the master
} // namespace adaptererror

// ISDU error of the master when the port does not communicate with a sensor.
constexpr uint16_t isduErrorNoCommunication = 0x1000;

struct AdapterOptions
{
    uint64_t serialNumber = 0x4D56534D00000001ull;
    uint8_t gadgetId = 0x01;
    uint16_t stackVersion = 0x0201;
    int portDelayMs = 200; // mode 5 to port state 5
    int isduBusyMs = 20;   // an ISDU request keeps status bit 6 this long
    int pdOutDelayMs = 30; // process data output waits this long on status bit 7
};

struct Event
{
    uint8_t qualifier = 0;
    uint16_t code = 0;
};

struct Reply
{
    Channel channel = Channel::Confirmation;
    uint8_t code = 0;
    Bytes payload;
};

// What a trace line notes about a request: the name of a block parameterisation command the
// request starts, else null.
const char *describeRequest(const Request &request);

class Adapter
{
public:
    // Without a sensor the port never reaches state 5.
    Adapter(const AdapterOptions &options, const SensorConfig *sensor);

    Reply handle(const Request &request, int64_t nowMs);

    void injectEvent(const Event &event) { events.push_back(event); }
    void setNeverOperate(bool never) { neverOperate = never; }
    void setSensorFaults(const SensorFaults &faults)
    {
        if (sensor) {
            sensor->setFaults(faults);
        }
    }
    // The sensor leaves every ISDU request unanswered: the adapter reports it busy for ever.
    // Once it answers again, a request it left unanswered is given up.
    void setSensorSilent(bool silent);

    uint8_t getStatus(int64_t nowMs);
    Bytes getParameter(uint8_t id) const;
    // Sets a parameter's value as it is, past every check: for values no request could set.
    void setParameterValue(uint8_t id, const Bytes &value) { parameters[id].value = value; }
    int getOperatingMode() const { return mode; }
    int getPowerValue() const { return power; }
    const Bytes &getProcessDataOutput() const { return pdOut; }
    Sensor *getSensor() { return sensor.get(); }
    DeviceSide &getDeviceSide() { return deviceSide; }
    // Interface mode 0xFD: the stream carries raw bytes instead of telegrams.
    bool isDirectMode() const;
    // The two raw bytes 00 56 end direct mode; the adapter returns to the mode it came from.
    void leaveDirectMode();

private:
    struct Parameter
    {
        size_t minWidth = 1;
        size_t maxWidth = 1;
        bool readable = true;
        bool writable = true;
        uint32_t maximum = 0xFFFFFFFF; // numbers of up to four bytes
        Bytes value;
        Bytes defaultValue;
    };

    struct IsduResult
    {
        bool isWrite = false;
        uint16_t error = 0;
        Bytes data;
    };

    void addParameter(uint8_t id, size_t width, bool readable, bool writable, Bytes value,
                      uint32_t maximum = 0xFFFFFFFF);
    void advance(int64_t nowMs);
    bool isOperating() const { return portState == 5; }
    Reply confirm(uint8_t command, Bytes payload = {}) const;
    Reply refuse(uint8_t command, uint16_t code) const;
    Reply writeParameter(const Request &request);
    Reply readParameter(const Request &request);
    Reply setOperatingMode(const Request &request, int64_t nowMs);
    Reply startIsdu(const Request &request, bool isWrite, int64_t nowMs);
    Reply isduResult(const Request &request, bool isWrite, int64_t nowMs);
    void reboot();

    AdapterOptions options;
    std::unique_ptr<Sensor> sensor;
    std::map<uint8_t, Parameter> parameters;
    bool neverOperate = false;
    bool sensorSilent = false;

    int mode = 0;
    int portState = 0;
    int targetState = 0;
    int64_t stateReachedAt = -1; // -1: the target is never reached
    int64_t operatingSince = 0;
    int power = 1;

    bool pdOutInvalid = true;
    Bytes pdOut;
    Bytes pdOutPending;
    int64_t pdOutAppliedAt = -1;

    bool hasIsduResult = false;
    IsduResult isdu;
    int64_t isduReadyAt = 0;

    std::deque<Event> events;
    DeviceSide deviceSide;
    uint8_t modeBeforeDirect = 0x01;
};

} // namespace mavrosim
