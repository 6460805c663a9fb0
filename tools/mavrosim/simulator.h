#pragma once

// The simulated adapter on a pseudo-terminal: the library opens the terminal's device path as it
// opens a serial port, and the simulator answers its telegrams from a thread of its own.

#include "mavrosim/adapter.h"
#include "mavrosim/sensor.h"
#include "mavrosim/telegram.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mavrosim {

// Misbehaviour on request. A count says for how many confirmations a fault holds (0 none,
// `always` every one); counted faults apply only to requests that match the filters.
struct Faults
{
    static constexpr int always = -1;

    int silent = 0;       // no confirmation at all
    int errorChannel = 0; // an error-channel confirmation carrying errorChannelCode
    uint16_t errorChannelCode = 0x8011;
    int wrongChannel = 0;      // channel bits 10, with a valid checksum
    int wrongCode = 0;         // the command code without bit 7
    int shortLength = 0;       // a length byte of 1
    int checksumErrors = 0;    // a wrong checksum
    int cutPayload = 0;        // a well-formed confirmation whose payload is cut short
    size_t cutPayloadTo = 0;   // ... to at most this many bytes
    int lostConfirmations = 0; // the request is answered, but nothing goes back
    int delayed = 0;           // ... this many confirmations delayedMs later
    int delayedMs = 0;
    int garbage = 0; // ... this many confirmations behind garbageBytes
    Bytes garbageBytes;
    int lateMs = 0;            // every confirmation this much later
    int splitGapMs = 0;        // every confirmation byte by byte, this far apart
    int disconnectAfter = -1;  // hang up after answering this many requests
    bool neverOperate = false; // the port never reaches state 5
    SensorFaults sensor;       // what the sensor itself refuses
    bool sensorSilent = false; // the sensor answers no ISDU request: it stays busy

    int onlyCommand = -1;   // counted faults only for this command code
    int onlyParameter = -1; // ... and for parameter commands only this parameter id
};

// A network adapter instead of one on a pseudo-terminal: discovery answers over UDP and the
// telegrams over TCP.
struct NetworkOptions
{
    bool enabled = false;
    std::string address = "127.0.0.1"; // where the TCP server listens
    int tcpPort = 10001;               // 0: any free port (see getTcpPort)
    int discoveryPort = 30718;         // UDP, on every local address; 0: no discovery
    Bytes mac = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01};
    // The lengths of the datagrams sent for each discovery request, 10 ms apart; an answer
    // of at least 30 bytes carries the MAC in bytes 24 to 29.
    std::vector<size_t> answerLengths = {30};
    bool refuseTcp = false; // answer the discovery but accept no connection
};

struct Options
{
    AdapterOptions adapter;
    bool hasSensor = true;
    SensorConfig sensor = defaultSensorConfig();
    Faults faults;
    std::string tracePath; // empty: no trace; "-": standard error
    std::string linkPath;  // a symbolic link to the terminal's device, made at start
    // Bytes take as long in both directions as on the adapter's serial line (115200 baud,
    // 10 bits a byte) instead of arriving at once.
    bool pacedLine = false;
    NetworkOptions network;
};

// The time one byte takes on the paced line.
constexpr std::chrono::nanoseconds pacedByteTime{10 * 1000000000LL / 115200};

struct Exchange
{
    Bytes request;
    Bytes confirmation; // empty when none was sent
};

class Simulator
{
public:
    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    bool start(std::string &error);
    // Stops the thread, closes the terminal and removes the link.
    void stop();

    // The pseudo-terminal's device; empty for a network adapter.
    std::string getDevicePath() const { return devicePath; }
    // The TCP port a network adapter listens on.
    int getTcpPort() const { return tcpPort; }
    std::string getLinkPath() const { return options.linkPath; }

    void setFaults(const Faults &faults);
    Faults getFaults() const;
    void injectEvent(uint8_t qualifier, uint16_t code);

    // Every complete request with what was sent back, oldest first (the latest 10000).
    std::vector<Exchange> getExchanges() const;
    // The same, and forgets them, at once: none is missed between a get and a clear.
    std::vector<Exchange> takeExchanges();
    void clearExchanges();
    uint64_t getRequestCount() const;
    uint64_t getBytesReceived() const;
    uint64_t getBytesSent() const;
    bool isDisconnected() const { return disconnected; }

    // Runs `access` with the adapter while no request is being answered.
    void withAdapter(const std::function<void(Adapter &)> &access);

private:
    bool startTerminal(std::string &error);
    bool startNetwork(std::string &error);
    void run();
    // Takes what arrived on the stream, answers every complete request; false once the
    // stream is gone.
    bool readStream();
    // Answers what has arrived: telegrams, or raw frames while the adapter is in direct mode.
    void answerArrived(std::chrono::steady_clock::time_point arrival);
    // One raw frame of direct mode (a length byte and that many bytes) is echoed back; 00 56
    // ends direct mode. False when more bytes are needed.
    bool answerDirectFrame();
    void acceptClient();
    void closeClient();
    void answerDiscovery();
    void sendDueAnswers();
    int pollTimeoutMs() const;
    void answer(const Request &request, std::chrono::steady_clock::time_point arrival);
    // Answers the request, misbehaving where the faults say so; `delayMs` gets the extra delay
    // of this one confirmation.
    Bytes applyFaults(const Request &request, bool &silent, int &delayMs);
    void writeAll(const Bytes &bytes);
    // Writes each byte when the paced line would have carried it.
    void writePaced(const Bytes &bytes);
    int pendingForTerminal() const;
    void trace(const char *direction, const Bytes &bytes, const char *note = nullptr);
    void hangUp();
    void removeLink();
    int64_t nowMs() const;

    Options options;
    Adapter adapter;
    RequestAssembler assembler;
    Bytes directBytes;

    mutable std::mutex mutex;
    std::deque<Exchange> exchanges;
    uint64_t requestCount = 0;
    uint64_t bytesReceived = 0;
    uint64_t bytesSent = 0;

    std::string devicePath;
    bool linkMade = false;
    int masterFd = -1; // the stream: the terminal's other side, or the TCP client
    int slaveFd = -1;
    int listenFd = -1;
    int udpFd = -1;
    int tcpPort = 0;
    struct PendingAnswer
    {
        int64_t dueMs;
        Bytes datagram;
    };
    std::deque<PendingAnswer> pendingAnswers;
    std::vector<uint8_t> answerAddress; // the sockaddr the answers go to
    int wakeFds[2] = {-1, -1};
    FILE *traceFile = nullptr;
    bool ownsTraceFile = false;
    std::thread thread;
    std::atomic<bool> disconnected{false};
    int64_t startMs = 0;
    std::chrono::steady_clock::time_point inboundLineFreeAt{};
};

} // namespace mavrosim
