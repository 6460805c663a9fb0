#pragma once

// The sensor that parvella-iodd sensorfile makes from an IODD, played by the simulated adapter
// with a trace of its telegrams, and a device of the program connected to it. A test that uses
// it needs PARVELLA_IODD_PATH (the tool) and links mavrosimcore and the devices.

#include "simulatedport.h"

#include "devices/iolinkserialdevice.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>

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
    int isduWrites() { return port->isduWrites(); }
    int isduWrites(quint16 index) { return port->isduWrites(index); }
    int isduReads(quint16 index) { return port->isduReads(index); }
    QList<QByteArray> isduWritten(quint16 index) { return port->isduWritten(index); }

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
