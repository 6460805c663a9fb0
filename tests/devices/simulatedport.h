#pragma once

// A simulated adapter on a pseudo-terminal, known to the program by its device path and the
// port number the registry gives that path.

#include "devices/serialportregistry.h"
#include "mavrocomm.h"
#include "mavrosim/simulator.h"
#include "tests/mavrocomm/simulatedadapter.h"

#include <QString>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

// The demo sensor of demo/smartsensor.sensor, which answers every variable of the demo IODD.
inline mavrosim::Options demoSensorOptions()
{
    mavrosim::Options options = quickOptions();
    std::string error;
    if (!mavrosim::loadSensorFile(PARVELLA_SOURCE_DIR "/demo/smartsensor.sensor", options.sensor,
                                  error)) {
        qWarning("%s", error.c_str());
    }
    return options;
}

// The sensor entry of an index and subindex, to change or remove it before the start.
inline void setSensorString(mavrosim::Options &options, uint16_t index, const QByteArray &value)
{
    for (mavrosim::IsduEntry &entry : options.sensor.entries) {
        if (entry.index == index && entry.subindex == 0) {
            entry.value.assign(value.begin(), value.end());
            entry.maxLength = std::max(entry.maxLength, entry.value.size());
        }
    }
}

inline void removeSensorEntry(mavrosim::Options &options, uint16_t index)
{
    auto &entries = options.sensor.entries;
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [index](const mavrosim::IsduEntry &e) { return e.index == index; }),
        entries.end());
}

class SimulatedPort
{
public:
    explicit SimulatedPort(mavrosim::Options options = quickOptions())
        : simulator(std::make_unique<mavrosim::Simulator>(std::move(options)))
    {
        std::string error;
        if (!simulator->start(error)) {
            qWarning("simulator did not start: %s", error.c_str());
            return;
        }
        path = QString::fromStdString(simulator->getDevicePath());
        number = SerialPortRegistry::instance().portNumber(path);
    }
    ~SimulatedPort() { simulator->stop(); }

    bool isStarted() const { return number > 0; }
    mavrosim::Simulator &sim() { return *simulator; }
    void setFaults(const std::function<void(mavrosim::Faults &)> &change)
    {
        mavrosim::Faults faults = simulator->getFaults();
        change(faults);
        simulator->setFaults(faults);
    }
    // What the simulated sensor holds at an index and subindex, or "error XXXX" (its ISDU
    // error).
    QByteArray sensorValue(uint16_t index, uint8_t subindex = 0)
    {
        mavrosim::Bytes data;
        uint16_t error = 0;
        simulator->withAdapter([&](mavrosim::Adapter &adapter) {
            error = adapter.getSensor()->read(index, subindex, data);
        });
        return error ? "error " + QByteArray::number(error, 16) : bytesOf(data);
    }
    // A change made on the sensor's side (its own keys, another program): 0 or the ISDU error.
    uint16_t changeOnSensor(uint16_t index, uint8_t subindex, const QByteArray &octets)
    {
        uint16_t error = 0;
        simulator->withAdapter([&](mavrosim::Adapter &adapter) {
            error = adapter.getSensor()->write(index, subindex,
                                               mavrosim::Bytes(octets.begin(), octets.end()));
        });
        return error;
    }
    // The ISDU write or read starts the adapter took since the exchanges were last cleared, for
    // index or (without one) for every index but the direct parameter page's 0. A start refused
    // as busy and sent again is not a second one. firstOctet gets the first written octet of
    // the last write.
    int isduWrites(int index = -1, uint8_t *firstOctet = nullptr) const
    {
        const QList<QByteArray> writes = isduStarts(isduWriteStart, index);
        if (firstOctet && !writes.isEmpty() && !writes.last().isEmpty()) {
            *firstOctet = uint8_t(writes.last().at(0));
        }
        return writes.size();
    }
    int isduReads(int index = -1) const { return isduStarts(isduReadStart, index).size(); }
    // The octets of each ISDU write of index the adapter took since then, in order: what was
    // sent also where the sensor does not give it back (a write-only variable).
    QList<QByteArray> isduWritten(uint16_t index) const
    {
        return isduStarts(isduWriteStart, index);
    }
    int operatingMode()
    {
        int mode = -1;
        simulator->withAdapter(
            [&](mavrosim::Adapter &adapter) { mode = adapter.getOperatingMode(); });
        return mode;
    }

    QString path;
    int number = -1;

private:
    static constexpr uint8_t isduWriteStart = 0x24;
    static constexpr uint8_t isduReadStart = 0x26;

    // The data of each ISDU start of command for index (every index but 0 for -1), in order.
    QList<QByteArray> isduStarts(uint8_t command, int index) const
    {
        QList<QByteArray> starts;
        for (const mavrosim::Exchange &exchange : simulator->getExchanges()) {
            const mavrosim::Bytes &request = exchange.request;
            if (request.size() < 6 || request[2] != command || exchange.confirmation.size() < 3 ||
                (exchange.confirmation[1] & 0xC0) != 0x40) {
                continue;
            }
            const int requested = request[3] | request[4] << 8;
            if (index < 0 ? requested != 0 : requested == index) {
                starts << QByteArray(reinterpret_cast<const char *>(request.data()) + 6,
                                     int(request.size()) - 6);
            }
        }
        return starts;
    }

    std::unique_ptr<mavrosim::Simulator> simulator;
};
