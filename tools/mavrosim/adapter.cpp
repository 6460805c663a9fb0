#include "mavrosim/adapter.h"

#include <limits>

namespace mavrosim {

namespace {

enum Command : uint8_t
{
    WriteParameter = 0x11,
    ReadParameter = 0x12,
    PowerControl = 0x13,
    SetOperatingMode = 0x21,
    MasterStatus = 0x22,
    SetPdOutput = 0x23,
    IsduWriteStart = 0x24,
    IsduWriteResult = 0x25,
    IsduReadStart = 0x26,
    IsduReadResult = 0x27,
    ReadEvent = 0x28,
};

constexpr uint8_t parameterInterfaceMode = 0x01;
constexpr uint8_t parameterSerialNumber = 0x1D;
constexpr uint8_t parameterReboot = 0x26;
constexpr uint8_t parameterDefaults = 0x27;
constexpr size_t maxPdLength = 32;

Bytes bigEndian(uint64_t value, size_t width)
{
    Bytes bytes(width);
    for (size_t i = 0; i < width; ++i) {
        bytes[width - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return bytes;
}

uint32_t numberOf(const Bytes &bytes)
{
    uint32_t value = 0;
    for (uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

} // namespace

const char *describeRequest(const Request &request)
{
    const Bytes &payload = request.payload;
    if (request.command != IsduWriteStart || payload.size() != 4 ||
        (payload[0] | payload[1] << 8) != systemCommandIndex || payload[2] != 0) {
        return nullptr;
    }
    return blockCommandName(payload[3]);
}

Adapter::Adapter(const AdapterOptions &options, const SensorConfig *sensorConfig)
    : options(options)
    , deviceSide(options.pdOutDelayMs)
{
    if (sensorConfig) {
        sensor = std::make_unique<Sensor>(*sensorConfig);
    }
    // The identification block carries the serial number in bytes 2 to 9.
    Bytes identification(24, 0);
    identification[0] = 0x4D;
    identification[1] = 0x56;
    const Bytes serial = bigEndian(options.serialNumber, 8);
    std::copy(serial.begin(), serial.end(), identification.begin() + 2);

    addParameter(parameterInterfaceMode, 1, true, true, {0x01});
    addParameter(0x05, 24, true, false, identification);
    addParameter(0x08, 1, true, false, {options.gadgetId});
    addParameter(0x09, 1, false, true, {0x00});
    addParameter(0x10, 2, true, false, bigEndian(options.stackVersion, 2));
    addParameter(0x16, 2, true, true, {0x00, 0x00}, 1328);
    addParameter(0x17, 2, true, true, {0x00, 0x00}, 1328);
    addParameter(0x18, 1, true, true, {0x11});
    addParameter(0x19, 1, true, true, {0x00});
    addParameter(0x1A, 2, true, true, {0x00, 0x00});
    addParameter(0x1B, 3, true, true, {0x00, 0x00, 0x00});
    addParameter(0x1C, 2, true, true, {0x00, 0x00});
    addParameter(parameterSerialNumber, 1, true, true, {0x00});
    parameters[parameterSerialNumber].maxWidth = 17;
    addParameter(parameterReboot, 1, false, true, {0x00}, 0);
    addParameter(parameterDefaults, 1, false, true, {0x00}, 0);
    addParameter(0x37, 1, true, false, {0x02});
    addParameter(0x3C, 1, true, true, {0x00});
    addParameter(0x3D, 1, true, true, {0x00});
    addParameter(0x3E, 1, true, true, {0x00});

    // The device side: direct mode speed, stack version, direct parameter page, baud rate,
    // ISDU response moment, the external master's cycle time (base 1, 9.6 ms).
    addParameter(0x06, 1, false, true, {0x00}, 2);
    addParameter(0x80, 2, true, false, {0x01, 0x10});
    addParameter(0x81, 12, true, true, Bytes(12, 0));
    addParameter(0x82, 1, true, true, {0x00}, 2);
    addParameter(0x83, 1, true, true, {0x00});
    addParameter(0x86, 1, true, false, {0x48});
}

bool Adapter::isDirectMode() const
{
    return getParameter(parameterInterfaceMode) == Bytes{0xFD};
}

void Adapter::leaveDirectMode()
{
    parameters[parameterInterfaceMode].value = {modeBeforeDirect};
}

void Adapter::addParameter(uint8_t id, size_t width, bool readable, bool writable, Bytes value,
                           uint32_t maximum)
{
    Parameter parameter;
    parameter.minWidth = width;
    parameter.maxWidth = width;
    parameter.readable = readable;
    parameter.writable = writable;
    parameter.maximum = maximum;
    parameter.value = value;
    parameter.defaultValue = std::move(value);
    parameters[id] = std::move(parameter);
}

Bytes Adapter::getParameter(uint8_t id) const
{
    auto found = parameters.find(id);
    return found == parameters.end() ? Bytes() : found->second.value;
}

void Adapter::advance(int64_t nowMs)
{
    if (portState != targetState && stateReachedAt >= 0 && nowMs >= stateReachedAt) {
        portState = targetState;
        if (portState == 5) {
            operatingSince = nowMs;
        }
    }
    if (pdOutAppliedAt >= 0 && nowMs >= pdOutAppliedAt) {
        pdOut = pdOutPending;
        pdOutAppliedAt = -1;
    }
}

uint8_t Adapter::getStatus(int64_t nowMs)
{
    advance(nowMs);
    uint8_t status = static_cast<uint8_t>(portState & 0x07);
    if (pdOutInvalid) {
        status |= 0x08;
    }
    if (!isOperating()) {
        status |= 0x10;
    }
    if (!events.empty()) {
        status |= 0x20;
    }
    if (nowMs < isduReadyAt) {
        status |= 0x40;
    }
    if (pdOutAppliedAt >= 0) {
        status |= 0x80;
    }
    return status;
}

Reply Adapter::confirm(uint8_t command, Bytes payload) const
{
    return Reply{Channel::Confirmation, static_cast<uint8_t>(command | 0x80), std::move(payload)};
}

Reply Adapter::refuse(uint8_t command, uint16_t code) const
{
    return Reply{Channel::Error,
                 static_cast<uint8_t>(command | 0x80),
                 {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)}};
}

Reply Adapter::handle(const Request &request, int64_t nowMs)
{
    advance(nowMs);
    const size_t length = request.payload.size();
    switch (request.command) {
    case WriteParameter:
        return writeParameter(request);
    case ReadParameter:
        return readParameter(request);
    case PowerControl:
        if (length != 1) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        power = request.payload[0];
        return confirm(request.command);
    case SetOperatingMode:
        return setOperatingMode(request, nowMs);
    case MasterStatus: {
        if (length != 0) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        Bytes payload{getStatus(nowMs)};
        if (isOperating() && sensor) {
            const Bytes input = sensor->getProcessDataInput(nowMs - operatingSince);
            payload.insert(payload.end(), input.begin(), input.end());
        }
        return confirm(request.command, payload);
    }
    case SetPdOutput:
        if (length > maxPdLength) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        pdOutPending = request.payload;
        pdOutAppliedAt = nowMs + options.pdOutDelayMs;
        return confirm(request.command);
    case IsduWriteStart:
        return startIsdu(request, true, nowMs);
    case IsduReadStart:
        return startIsdu(request, false, nowMs);
    case IsduWriteResult:
        return isduResult(request, true, nowMs);
    case IsduReadResult:
        return isduResult(request, false, nowMs);
    case ReadEvent: {
        if (length != 0) {
            return refuse(request.command, adaptererror::WrongRequestLength);
        }
        if (events.empty()) {
            return refuse(request.command, adaptererror::NoEvent);
        }
        const Event event = events.front();
        events.pop_front();
        return confirm(request.command, {event.qualifier, static_cast<uint8_t>(event.code >> 8),
                                         static_cast<uint8_t>(event.code & 0xFF)});
    }
    default:
        if (deviceSide.handles(request.command)) {
            return deviceSide.handle(request, nowMs);
        }
        return refuse(request.command, adaptererror::UnknownCommand);
    }
}

Reply Adapter::writeParameter(const Request &request)
{
    if (request.payload.empty()) {
        return refuse(request.command, adaptererror::WrongRequestLength);
    }
    const uint8_t id = request.payload[0];
    const Bytes value(request.payload.begin() + 1, request.payload.end());
    auto found = parameters.find(id);
    if (found == parameters.end()) {
        return refuse(request.command, adaptererror::UnknownParameter);
    }
    Parameter &parameter = found->second;
    if (!parameter.writable) {
        return refuse(request.command, adaptererror::ParameterAccess);
    }
    if (value.size() < parameter.minWidth || value.size() > parameter.maxWidth) {
        return refuse(request.command, adaptererror::WrongRequestLength);
    }
    if (id == parameterSerialNumber) {
        if (value[0] > 16 || value.size() != size_t{1} + value[0]) {
            return refuse(request.command, adaptererror::ValueOutOfRange);
        }
    } else if (numberOf(value) > parameter.maximum) {
        return refuse(request.command, adaptererror::ValueOutOfRange);
    }
    if (id == parameterInterfaceMode && value[0] != 1 && value[0] != 2 && value[0] != 0xFD) {
        return refuse(request.command, adaptererror::ValueOutOfRange);
    }
    if (id == parameterInterfaceMode && value[0] == 0xFD && !isDirectMode()) {
        modeBeforeDirect = parameter.value[0];
    }
    if (id == parameterReboot) {
        reboot();
        return confirm(request.command);
    }
    if (id == parameterDefaults) {
        for (auto &entry : parameters) {
            entry.second.value = entry.second.defaultValue;
        }
        return confirm(request.command);
    }
    parameter.value = value;
    return confirm(request.command);
}

Reply Adapter::readParameter(const Request &request)
{
    if (request.payload.size() != 1) {
        return refuse(request.command, adaptererror::WrongRequestLength);
    }
    auto found = parameters.find(request.payload[0]);
    if (found == parameters.end()) {
        return refuse(request.command, adaptererror::UnknownParameter);
    }
    if (!found->second.readable) {
        return refuse(request.command, adaptererror::ParameterAccess);
    }
    return confirm(request.command, found->second.value);
}

Reply Adapter::setOperatingMode(const Request &request, int64_t nowMs)
{
    if (request.payload.size() != 1) {
        return refuse(request.command, adaptererror::WrongRequestLength);
    }
    const uint8_t requested = request.payload[0];
    if (requested > 7) {
        return refuse(request.command, adaptererror::ValueOutOfRange);
    }
    mode = requested;
    if (mode == 5) {
        // The sensor wakes up after a while; without one the port stays where it is.
        targetState = 5;
        stateReachedAt = sensor && !neverOperate ? nowMs + options.portDelayMs : -1;
    } else {
        targetState = mode;
        portState = mode;
        stateReachedAt = nowMs;
    }
    return confirm(request.command);
}

Reply Adapter::startIsdu(const Request &request, bool isWrite, int64_t nowMs)
{
    const size_t length = request.payload.size();
    if (length < 3 || (!isWrite && length != 3)) {
        return refuse(request.command, adaptererror::WrongRequestLength);
    }
    const uint16_t index = static_cast<uint16_t>(request.payload[0] | request.payload[1] << 8);
    const uint8_t subindex = request.payload[2];
    const Bytes data(request.payload.begin() + 3, request.payload.end());

    // MasterCommand (ProcessDataOutputOperate or DeviceOperate) goes to the direct parameter
    // page at once, past the ISDU service.
    if (isWrite && index == 0 && subindex == 1 && data.size() == 1 &&
        (data[0] == 0x98 || data[0] == 0x99)) {
        pdOutInvalid = data[0] == 0x99;
        return confirm(request.command);
    }
    if (nowMs < isduReadyAt) {
        return refuse(request.command, adaptererror::IsduBusy);
    }
    IsduResult result;
    result.isWrite = isWrite;
    if (!isOperating() || !sensor) {
        result.error = isduErrorNoCommunication;
    } else if (isWrite) {
        result.error = sensor->write(index, subindex, data);
    } else {
        result.error = sensor->read(index, subindex, result.data);
    }
    isdu = result;
    hasIsduResult = true;
    isduReadyAt = sensorSilent ? std::numeric_limits<int64_t>::max() : nowMs + options.isduBusyMs;
    return confirm(request.command);
}

Reply Adapter::isduResult(const Request &request, bool isWrite, int64_t nowMs)
{
    if (!request.payload.empty()) {
        return refuse(request.command, adaptererror::WrongRequestLength);
    }
    if (!hasIsduResult || isdu.isWrite != isWrite) {
        return refuse(request.command, adaptererror::NoIsduResult);
    }
    if (nowMs < isduReadyAt) {
        return refuse(request.command, adaptererror::IsduBusy);
    }
    if (isdu.error != 0) {
        return confirm(request.command, {static_cast<uint8_t>(isdu.error >> 8),
                                         static_cast<uint8_t>(isdu.error & 0xFF)});
    }
    if (isWrite) {
        return confirm(request.command, {0x00, 0x00});
    }
    Bytes payload{0x00};
    payload.insert(payload.end(), isdu.data.begin(), isdu.data.end());
    return confirm(request.command, payload);
}

void Adapter::setSensorSilent(bool silent)
{
    sensorSilent = silent;
    if (!silent && isduReadyAt == std::numeric_limits<int64_t>::max()) {
        isduReadyAt = 0;
        hasIsduResult = false;
    }
}

void Adapter::reboot()
{
    mode = 0;
    portState = 0;
    targetState = 0;
    stateReachedAt = -1;
    pdOutInvalid = true;
    pdOutAppliedAt = -1;
    hasIsduResult = false;
    isduReadyAt = 0;
    events.clear();
    parameters[parameterInterfaceMode].value = {0x01};
}

} // namespace mavrosim
