// Cost of the two operations the program repeats most, through the simulated adapter: an ISDU
// read of 16 bytes and a status poll, over a pseudo-terminal (argument 0) and over TCP on the
// loopback interface (argument 1). Besides the time per operation it counts the telegrams and
// bytes, and sets them against what the real serial line could carry at 115200 baud.

#include "mavrocomm.h"
#include "mavrosim/simulator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr uint8_t benchPort = 90;
constexpr double bitsPerByte = 10.0; // start bit, 8 data bits, stop bit
constexpr double baudrate = 115200.0;

class Bench
{
public:
    explicit Bench(bool overTcp)
    {
        mavrosim::Options options;
        options.network.enabled = overTcp;
        options.network.tcpPort = 0;
        options.network.discoveryPort = 0;
        // The simulator's own delays would hide the library's cost.
        options.adapter.portDelayMs = 0;
        options.adapter.isduBusyMs = 0;
        options.adapter.pdOutDelayMs = 0;
        std::string error;
        mavrosim::parseSensorText(std::string(mavrosim::defaultSensorText()) +
                                      "isdu 100 0 ro octets 000102030405060708090A0B0C0D0E0F\n",
                                  "bench", options.sensor, error);
        simulator = std::make_unique<mavrosim::Simulator>(options);
        ok = simulator->start(error);
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        if (overTcp) {
            EnetAdapter record{};
            std::snprintf(record.address, sizeof record.address, "127.0.0.1");
            record.port = static_cast<uint16_t>(simulator->getTcpPort());
            ok = ok && enet_Startup(text) == 0;
            link = ok ? mst_EthernetConnect(&record, 1000, text) : -1;
        } else {
            ok = ok && comm_SetPortDevice(benchPort, simulator->getDevicePath().c_str(), text) == 0;
            link = ok ? mst_Connect(benchPort, benchPort, text) : -1;
        }
        uint8_t state = 0;
        ok = ok && link >= 0 && mst_SetOperatingMode(uint16_t(link), 5, 5, &state, text) == 0;
        if (!ok) {
            std::fprintf(stderr, "bench set-up failed: %s %s\n", error.c_str(), text);
        }
    }
    ~Bench()
    {
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        if (link >= 0) {
            mst_Disconnect(uint16_t(link), text);
        }
        simulator->stop();
    }

    bool ok = false;
    int16_t link = -1;
    std::unique_ptr<mavrosim::Simulator> simulator;
};

Bench &bench(bool overTcp)
{
    static Bench serial(false);
    static Bench tcp(true);
    return overTcp ? tcp : serial;
}

template<typename Operation>
void measure(benchmark::State &state, Operation operation)
{
    Bench &b = bench(state.range(0) != 0);
    if (!b.ok) {
        state.SkipWithError("the simulated adapter did not connect");
        return;
    }
    const uint64_t requestsBefore = b.simulator->getRequestCount();
    const uint64_t bytesBefore = b.simulator->getBytesReceived() + b.simulator->getBytesSent();
    const auto link = static_cast<uint16_t>(b.link);
    for (auto _ : state) {
        if (!operation(link)) {
            state.SkipWithError("operation failed");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const double telegrams =
        static_cast<double>(b.simulator->getRequestCount() - requestsBefore) / iterations;
    const double bytes = static_cast<double>(b.simulator->getBytesReceived() +
                                             b.simulator->getBytesSent() - bytesBefore) /
                         iterations;
    state.counters["telegrams"] = telegrams;
    state.counters["bytes"] = bytes;
    state.counters["line_ms"] = bytes * bitsPerByte / baudrate * 1000.0;
}

void isduRead16(benchmark::State &state)
{
    measure(state, [](uint16_t link) {
        uint8_t data[256];
        uint16_t isduError = 0;
        char text[MAVROCOMM_ERROR_TEXT_SIZE];
        return mst_ReadOD(link, 100, 0, data, sizeof data, &isduError, text) == 16;
    });
}

void statusPoll(benchmark::State &state)
{
    measure(state, [](uint16_t link) {
        uint8_t status = 0;
        uint8_t data[32];
        char text[MAVROCOMM_ERROR_TEXT_SIZE];
        return mst_GetStatus(link, &status, data, sizeof data, text) >= 0;
    });
}

} // namespace

BENCHMARK(isduRead16)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(statusPoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
