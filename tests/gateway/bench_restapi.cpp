// Requests per second for processdata/value from several clients against the simulated demo
// sensor, and the sensor's poll rate alone and under that load: the gateway answers from the
// latest frame, so its clients must not change how often the sensor is polled.
//
//   build/tests/gateway/bench_restapi [--clients N] [--seconds S]

#include "gateway/httpserver.h"
#include "gateway/restapi.h"
#include "gateway/sensorfleet.h"

#include "httpclient.h"
#include "tests/devices/simulatedport.h"

#include "communication/communicationhandler.h"
#include "communication/communicationmetatypes.h"
#include "devices/iolinkserialdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Frames per second the device's poll brings over the given time, the event loop turning.
double pollRate(GatewaySensor *sensor, int seconds)
{
    int frames = 0;
    QObject counter;
    QObject::connect(
        sensor->device()->getCommunicationHandler(), &CommunicationHandler::processDataReceived,
        &counter, [&] { ++frames; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(seconds * 1000);
    return frames * 1000.0 / double(clock.elapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    registerCommunicationMetaTypes();
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int clients = option("--clients", 8);
    const int seconds = option("--seconds", 10);

    SimulatedPort port(demoSensorOptions());
    SensorFleet fleet;
    auto device =
        std::make_unique<IOLinkSerialDevice>(SerialPortDescription::fromDevicePath(port.path));
    device->setIoddPath(
        QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml"));
    GatewaySensor *sensor = fleet.add(std::move(device));
    fleet.keepConnected();
    if (!QTest::qWaitFor([&] { return sensor->isInputValid(); }, 60000)) {
        std::fprintf(stderr, "the sensor did not connect\n");
        return 1;
    }
    RestApi api(&fleet, RestApi::Options());
    HttpServer server(api.serverHandler(), HttpServerLimits(), RestApi::serverAnswers());
    QString error;
    if (!server.listen(QHostAddress::LocalHost, 0, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double idleRate = pollRate(sensor, seconds);

    const QByteArray path =
        "/iolink/v1/devices/" + sensor->alias().toUtf8() + "/processdata/value?format=iodd";
    const quint16 serverPort = server.port();
    std::atomic<bool> running{true};
    std::atomic<long> answered{0};
    std::atomic<long> failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            while (running) {
                fetch(serverPort, "GET", path).status == 200 ? ++answered : ++failed;
            }
        });
    }
    QElapsedTimer clock;
    clock.start();
    const double loadedRate = pollRate(sensor, seconds);
    const double elapsed = double(clock.elapsed()) / 1000.0;
    const long total = answered;
    running = false;
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::printf("clients %d, %d s each phase\n", clients, seconds);
    std::printf("processdata/value: %.0f requests/s (%ld answered, %ld failed)\n",
                double(total) / elapsed, total, failed.load());
    std::printf("sensor polls: %.1f frames/s without clients, %.1f frames/s with them\n", idleRate,
                loadedRate);
    server.stop();
    fleet.shutDown(15000);
    return 0;
}
