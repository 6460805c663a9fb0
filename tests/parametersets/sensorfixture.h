#pragma once

// Sensors for the parameter set tests: the sensor that parvella-iodd sensorfile makes from an
// IODD, played by the simulated adapter with a trace of its telegrams, and a device of the
// program connected to it.

#include "../devices/simulatedport.h"

#include "devices/iolinkserialdevice.h"
#include "parametersets/parameterset.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>

namespace ParameterSetTest {

inline QString demoIodd()
{
    return QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
}

inline QString corpusIodd(const QString &relative)
{
    return QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus/") + relative;
}

class SimulatedIoddSensor
{
public:
    // The sensor file and the trace go to folder; adjust may change the sensor before it
    // starts. failure says why nothing started.
    SimulatedIoddSensor(const QString &iodd, const QString &folder,
                        const std::function<void(mavrosim::Options &)> &adjust = {})
        : tracePath(folder + QStringLiteral("/trace.txt"))
    {
        const QString file = folder + QStringLiteral("/sensor.txt");
        QProcess tool;
        tool.start(QStringLiteral(PARVELLA_IODD_PATH), {"sensorfile", iodd, "--out", file});
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
            failure = "sensorfile failed: " + tool.readAllStandardError();
            return;
        }
        mavrosim::Options options = quickOptions();
        std::string error;
        if (!mavrosim::loadSensorFile(file.toStdString(), options.sensor, error)) {
            failure = "the simulator refuses the sensor file: " + QByteArray::fromStdString(error);
            return;
        }
        options.tracePath = tracePath.toStdString();
        if (adjust) {
            adjust(options);
        }
        port = std::make_unique<SimulatedPort>(options);
        if (!port->isStarted()) {
            failure = "the simulator did not start";
        }
    }

    QString path() const { return port ? port->path : QString(); }
    mavrosim::Simulator &sim() { return port->sim(); }

    QByteArray value(quint16 index, quint8 subindex = 0)
    {
        return port->sensorValue(index, subindex);
    }
    uint16_t change(quint16 index, quint8 subindex, const QByteArray &octets)
    {
        return port->changeOnSensor(index, subindex, octets);
    }

    // The ISDU write starts the adapter took since the exchanges were last cleared, the
    // MasterCommands of the direct parameter page (index 0) left out.
    int isduWrites()
    {
        int count = 0;
        for (const mavrosim::Exchange &exchange : sim().getExchanges()) {
            if (exchange.request.size() >= 6 && exchange.request[2] == 0x24 &&
                (exchange.request[3] | exchange.request[4] << 8) != 0 &&
                exchange.confirmation.size() >= 3 && (exchange.confirmation[1] & 0xC0) == 0x40) {
                ++count;
            }
        }
        return count;
    }

    // The trace from offset on.
    QByteArray trace(qint64 from = 0) const
    {
        QFile file(tracePath);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        file.seek(from);
        return file.readAll();
    }
    qint64 traceSize() const { return QFileInfo(tracePath).size(); }

    QByteArray failure;
    const QString tracePath;
    std::unique_ptr<SimulatedPort> port;
};

// A device of the program on the port, connected with the IODD and synchronised; null with
// the reason in error.
inline std::unique_ptr<IOLinkSerialDevice> connectedDevice(const QString &path, const QString &iodd,
                                                           QString *error)
{
    auto device = std::make_unique<IOLinkSerialDevice>(SerialPortDescription::fromDevicePath(path));
    if (!device->isIdentified()) {
        *error = QStringLiteral("no sensor answered on ") + path;
        return nullptr;
    }
    device->setIoddPath(iodd);
    device->connectToDevice();
    if (!QTest::qWaitFor([&] { return device->getState() == QLatin1String("connected"); },
                         120000)) {
        *error = QStringLiteral("the device did not connect: ") + device->getState();
        return nullptr;
    }
    return device;
}

// Changes up to wanted parameters of the set on the sensor's side, each to a value the sensor
// takes: a bit of its last octet turned over (an empty string gets a letter). Device Access Locks
// stays as it is, and so does a parameter whose value the sensor would not take back (a default
// outside the range its IODD gives). Returns the entries changed.
inline QList<const ParameterSetEntry *> changeParameters(SimulatedIoddSensor &sensor,
                                                         const ParameterSet &set, int wanted)
{
    QList<const ParameterSetEntry *> changed;
    for (const ParameterSetEntry &entry : set.entries) {
        if (changed.size() == wanted) {
            break;
        }
        if (!entry.isRestorable() || entry.index == 12 ||
            sensor.change(entry.index, entry.subindex, entry.octets) != 0) {
            continue;
        }
        // An empty string gets a letter.
        QList<QByteArray> candidates{QByteArray("X")};
        if (!entry.octets.isEmpty()) {
            candidates.clear();
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray octets = entry.octets;
                octets[octets.size() - 1] = char(octets.at(octets.size() - 1) ^ (1 << bit));
                candidates << octets;
            }
        }
        for (const QByteArray &octets : candidates) {
            if (sensor.change(entry.index, entry.subindex, octets) == 0) {
                changed.append(&entry);
                break;
            }
        }
    }
    return changed;
}

// Runs a job of the parameter sets to its end.
template<class Job>
bool runJob(Job &job, int timeoutMs = 120000)
{
    bool done = false;
    QObject::connect(&job, &Job::finished, [&done] { done = true; });
    job.start();
    return QTest::qWaitFor([&done] { return done; }, timeoutMs);
}

// The octets (or the error) of every entry, by index and subindex: what two sets must share.
inline QMap<QPair<int, int>, QByteArray> octetsOf(const ParameterSet &set)
{
    QMap<QPair<int, int>, QByteArray> octets;
    for (const ParameterSetEntry &entry : set.entries) {
        octets.insert({entry.index, entry.subindex},
                      entry.error.isEmpty() ? entry.octets : "error: " + entry.error.toUtf8());
    }
    return octets;
}

} // namespace ParameterSetTest
