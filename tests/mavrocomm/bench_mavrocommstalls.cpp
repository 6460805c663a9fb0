// How long one call can be held by an adapter that misbehaves, at the time-outs the program
// uses (a COM port at 1000 ms, a TCP link at 1000 ms): the time until the call returns,
// whatever it returns, and whether the link answers the next request correctly.

#include "mavrocomm.h"
#include "mavrosim/simulator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr uint8_t benchPort = 91;

class Peer
{
public:
    Peer(bool overTcp, const std::function<void(mavrosim::Faults &)> &fault)
        : overTcp(overTcp)
    {
        mavrosim::Options options;
        options.network.enabled = overTcp;
        options.network.tcpPort = 0;
        options.network.discoveryPort = 0;
        options.adapter.portDelayMs = 10;
        options.adapter.isduBusyMs = 5;
        simulator = std::make_unique<mavrosim::Simulator>(options);
        std::string error;
        ok = simulator->start(error);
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
        mavrosim::Faults faults;
        fault(faults);
        simulator->setFaults(faults);
    }
    ~Peer()
    {
        simulator->setFaults(mavrosim::Faults());
        if (link >= 0) {
            mst_Disconnect(uint16_t(link), text);
        }
        if (overTcp) {
            enet_Cleanup();
        } else {
            comm_SetPortDevice(benchPort, nullptr, text);
        }
        simulator->stop();
    }

    // Whether a status poll now gets the confirmation the adapter sent for it.
    bool inStep()
    {
        simulator->setFaults(mavrosim::Faults());
        uint8_t status = 0;
        uint8_t data[32];
        const int16_t count = mst_GetStatus(uint16_t(link), &status, data, sizeof data, text);
        const mavrosim::Exchange last = simulator->getExchanges().back();
        return count >= 0 && last.confirmation.size() == size_t(count) + 4 &&
               last.confirmation[3] == status &&
               std::memcmp(last.confirmation.data() + 4, data, size_t(count)) == 0;
    }

    const bool overTcp;
    std::unique_ptr<mavrosim::Simulator> simulator;
    int16_t link = -1;
    bool ok = false;
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
};

void stall(benchmark::State &state, bool overTcp,
           const std::function<void(mavrosim::Faults &)> &fault,
           const std::function<int16_t(uint16_t, char *)> &call)
{
    for (auto _ : state) {
        state.PauseTiming();
        Peer peer(overTcp, fault);
        if (!peer.ok) {
            state.SkipWithError("the simulated adapter did not connect");
            return;
        }
        state.ResumeTiming();
        const int16_t result = call(uint16_t(peer.link), peer.text);
        state.PauseTiming();
        state.counters["result"] = result;
        state.counters["in_step_after"] = peer.inStep() ? 1 : 0;
        state.ResumeTiming();
    }
}

int16_t statusPoll(uint16_t link, char *text)
{
    uint8_t status = 0;
    uint8_t data[32];
    return mst_GetStatus(link, &status, data, sizeof data, text);
}

int16_t isduRead(uint16_t link, char *text)
{
    uint8_t data[64];
    uint16_t isduError = 0;
    return mst_ReadOD(link, 16, 0, data, sizeof data, &isduError, text);
}

// Three bytes announcing 253 payload bytes before one status confirmation.
void garbageHeader(benchmark::State &state)
{
    stall(
        state, state.range(0) != 0,
        [](mavrosim::Faults &faults) {
            faults.garbage = 1;
            faults.garbageBytes = {0xFF, 0x40, 0x92};
            faults.onlyCommand = 0x22;
        },
        statusPoll);
}

// Every confirmation byte by byte, 0.9 s apart (on a COM port such a peer stays within the
// port's time-outs, which allow 1 s between two bytes, so only TCP is measured).
void dribblingPeer(benchmark::State &state)
{
    stall(
        state, state.range(0) != 0, [](mavrosim::Faults &faults) { faults.splitGapMs = 900; },
        isduRead);
}

// One status confirmation 6 s late (past the 4.6 s a header may take), the next poll at once.
void lateConfirmation(benchmark::State &state)
{
    stall(
        state, state.range(0) != 0,
        [](mavrosim::Faults &faults) {
            faults.delayed = 1;
            faults.delayedMs = 6000;
            faults.onlyCommand = 0x22;
        },
        [](uint16_t link, char *text) {
            statusPoll(link, text);
            return statusPoll(link, text);
        });
}

} // namespace

BENCHMARK(garbageHeader)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(dribblingPeer)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(lateConfirmation)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
