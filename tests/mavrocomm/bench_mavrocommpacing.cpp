// Figures by hand, not a test: what the status polls of a waiting ISDU read and process data
// output write cost on a serial line paced at 115200 baud, and how long the operation takes
// against the time the adapter keeps it busy (the reply time that polling must not lose).
//
//   build/tests/mavrocomm/bench_mavrocommpacing [ROUNDS]

#include "mavrocomm.h"
#include "mavrosim/simulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint8_t benchPort = 91;
constexpr double bitsPerByte = 10.0;
constexpr double baudrate = 115200.0;

struct Figures
{
    double wallMs = 0;
    double telegrams = 0;
    double lineMs = 0;
};

template<typename Operation>
Figures measure(mavrosim::Simulator &simulator, int rounds, Operation operation)
{
    const uint64_t requests = simulator.getRequestCount();
    const uint64_t bytes = simulator.getBytesReceived() + simulator.getBytesSent();
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        if (!operation()) {
            std::fprintf(stderr, "operation failed\n");
            std::exit(1);
        }
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    Figures figures;
    figures.wallMs = wall.count() / rounds;
    figures.telegrams = double(simulator.getRequestCount() - requests) / rounds;
    figures.lineMs = double(simulator.getBytesReceived() + simulator.getBytesSent() - bytes) *
                     bitsPerByte / baudrate * 1000.0 / rounds;
    return figures;
}

void print(const char *operation, int busyMs, const Figures &figures)
{
    std::printf("%-16s %8d %10.2f %10.2f %10.1f %10.2f %9.1f%%\n", operation, busyMs,
                figures.wallMs, figures.wallMs - busyMs, figures.telegrams, figures.lineMs,
                100.0 * figures.lineMs / figures.wallMs);
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    std::printf("%-16s %8s %10s %10s %10s %10s %10s\n", "operation", "busy ms", "ms", "over ms",
                "telegrams", "line ms", "line");
    for (int busyMs : {5, 20, 100}) {
        mavrosim::Options options;
        options.pacedLine = true;
        options.adapter.portDelayMs = 0;
        options.adapter.isduBusyMs = busyMs;
        options.adapter.pdOutDelayMs = busyMs;
        std::string error;
        mavrosim::parseSensorText(std::string(mavrosim::defaultSensorText()) +
                                      "isdu 100 0 ro octets 000102030405060708090A0B0C0D0E0F\n",
                                  "bench", options.sensor, error);
        mavrosim::Simulator simulator(options);
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        uint8_t state = 0;
        if (!simulator.start(error) ||
            comm_SetPortDevice(benchPort, simulator.getDevicePath().c_str(), text) != 0) {
            std::fprintf(stderr, "set-up failed: %s %s\n", error.c_str(), text);
            return 1;
        }
        const int16_t link = mst_Connect(benchPort, benchPort, text);
        if (link < 0 || mst_SetOperatingMode(uint16_t(link), 5, 5, &state, text) != 0) {
            std::fprintf(stderr, "connect failed: %s\n", text);
            return 1;
        }
        const auto linkNumber = uint16_t(link);
        print("ISDU read 16", busyMs, measure(simulator, rounds, [&] {
                  uint8_t data[256];
                  uint16_t isduError = 0;
                  return mst_ReadOD(linkNumber, 100, 0, data, sizeof data, &isduError, text) == 16;
              }));
        print("PD output write", busyMs, measure(simulator, rounds, [&] {
                  const uint8_t output[2] = {0x12, 0x34};
                  return mst_SetPDValue(linkNumber, output, sizeof output, text) == 0;
              }));
        mst_Disconnect(linkNumber, text);
        simulator.stop();
    }
    return 0;
}
