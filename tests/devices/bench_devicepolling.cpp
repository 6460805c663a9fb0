// Figures by hand, not a test: the time from connect to connected for the demo sensor through
// the simulated adapter (optionally paced at the line rate), its ratio to the line-limit time
// of the bytes exchanged, and the memory of a device that polls for a while.
//
//   build/tests/devices/bench_devicepolling [--paced] [--minutes N]

#include "base/applicationsettings.h"
#include "communication/communicationhandler.h"
#include "communication/communicationmetatypes.h"
#include "devices/iolinkserialdevice.h"
#include "devices/serialportregistry.h"
#include "mavrosim/simulator.h"
#include "tests/benchmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    registerCommunicationMetaTypes();
    const QStringList args = app.arguments();
    const bool paced = args.contains("--paced");
    const int minutesAt = args.indexOf("--minutes");
    const int minutes = minutesAt > 0 ? args.value(minutesAt + 1).toInt() : 0;

    mavrosim::Options options;
    options.pacedLine = paced;
    std::string error;
    if (!mavrosim::loadSensorFile(PARVELLA_SOURCE_DIR "/demo/smartsensor.sensor", options.sensor,
                                  error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    mavrosim::Simulator simulator(options);
    if (!simulator.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const QString path = QString::fromStdString(simulator.getDevicePath());
    IOLinkSerialDevice device(SerialPortDescription::fromDevicePath(path));
    if (!device.isIdentified()) {
        std::fprintf(stderr, "no sensor identified\n");
        return 1;
    }
    device.setIoddPath(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");

    const uint64_t bytesBefore = simulator.getBytesReceived() + simulator.getBytesSent();
    const uint64_t requestsBefore = simulator.getRequestCount();
    QElapsedTimer clock;
    clock.start();
    device.connectToDevice();
    while (device.getState() != "connected" && clock.elapsed() < 300000) {
        spin(1);
    }
    const qint64 connectMs = clock.elapsed();
    const uint64_t bytes = simulator.getBytesReceived() + simulator.getBytesSent() - bytesBefore;
    // 10 bits a byte at 115200 baud, one direction at a time (request, then confirmation).
    const double lineLimitMs = bytes * 10 * 1000.0 / 115200.0;
    std::printf("line %s: connect to connected %lld ms, %llu requests, %llu bytes, line limit "
                "%.0f ms, ratio %.2f\n",
                paced ? "paced" : "unpaced", static_cast<long long>(connectMs),
                static_cast<unsigned long long>(simulator.getRequestCount() - requestsBefore),
                static_cast<unsigned long long>(bytes), lineLimitMs, connectMs / lineLimitMs);

    int frames = 0;
    QObject::connect(device.getCommunicationHandler(), &CommunicationHandler::processDataReceived,
                     &device, [&] { ++frames; });
    std::printf("minute 0: %lld kB resident\n", BenchMemory::residentKiB());
    std::fflush(stdout);
    for (int minute = 1; minute <= minutes; ++minute) {
        spin(60000);
        std::printf("minute %d: %lld kB resident, %d frames, state %s\n", minute,
                    BenchMemory::residentKiB(), frames, qPrintable(device.getState()));
        std::fflush(stdout);
    }
    return 0;
}
