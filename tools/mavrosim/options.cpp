#include "mavrosim/options.h"

#include "base/buildinfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace mavrosim {

namespace {

bool parseUnsigned(const std::string &text, uint64_t maximum, uint64_t &value)
{
    if (text.empty() || text[0] == '-') {
        return false;
    }
    errno = 0;
    char *end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseInt(const std::string &text, int maximum, int &value)
{
    uint64_t parsed = 0;
    if (!parseUnsigned(text, static_cast<uint64_t>(maximum), parsed)) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// A fault count: a number, or "all" for every confirmation.
bool parseCount(const std::string &text, int &count)
{
    if (text == "all") {
        count = Faults::always;
        return true;
    }
    return parseInt(text, 1000000000, count);
}

// VALUE[:N]: a number and a fault count that is `fallback` ('all' unless said) when left out.
bool parseValueAndCount(const std::string &text, uint64_t maximum, uint64_t &value, int &count,
                        int fallback = Faults::always)
{
    const size_t colon = text.find(':');
    if (!parseUnsigned(text.substr(0, colon), maximum, value)) {
        return false;
    }
    count = fallback;
    return colon == std::string::npos || parseCount(text.substr(colon + 1), count);
}

// Six bytes in hexadecimal, separated by colons.
bool parseMac(const std::string &text, Bytes &mac)
{
    Bytes bytes;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ':')) {
        uint64_t byte = 0;
        if (part.size() != 2 || !parseUnsigned("0x" + part, 0xFF, byte)) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    if (bytes.size() != 6) {
        return false;
    }
    mac = bytes;
    return true;
}

// LENGTH[*COUNT],...
bool parseAnswerLengths(const std::string &text, std::vector<size_t> &lengths)
{
    std::vector<size_t> parsed;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t star = part.find('*');
        uint64_t length = 0;
        uint64_t count = 1;
        if (!parseUnsigned(part.substr(0, star), 1400, length) ||
            (star != std::string::npos && !parseUnsigned(part.substr(star + 1), 10000, count))) {
            return false;
        }
        parsed.insert(parsed.end(), count, static_cast<size_t>(length));
    }
    if (parsed.empty()) {
        return false;
    }
    lengths = parsed;
    return true;
}

// Hexadecimal bytes, as separate pairs or run together ("00 40" or "0040").
bool parseHexBytes(std::istream &words, Bytes &bytes)
{
    std::string word;
    while (words >> word) {
        if (word.size() % 2 != 0) {
            return false;
        }
        for (size_t i = 0; i < word.size(); i += 2) {
            uint64_t byte = 0;
            if (!parseUnsigned("0x" + word.substr(i, 2), 0xFF, byte)) {
                return false;
            }
            bytes.push_back(static_cast<uint8_t>(byte));
        }
    }
    return !bytes.empty();
}

std::string hexText(const Bytes &bytes)
{
    std::string text;
    char digits[4];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += text.empty() ? digits : std::string(" ") + digits;
    }
    return text.empty() ? "-" : text;
}

const std::string usage = R"(Usage: mavrosim [OPTION]...

A simulated mavroInterface IO-Link master adapter with a simulated sensor behind it. It opens a
pseudo-terminal, prints its device path and answers the adapter's telegrams on it until it is
stopped with Ctrl+C (SIGINT) or SIGTERM.

Start it and point a program at it (./dev build builds it as build/tools/mavrosim/mavrosim):
  mavrosim --link /tmp/mavro0 --trace -
      prints "mavrosim: adapter on /dev/pts/N", links /tmp/mavro0 to that device and shows
      every request (>) and confirmation (<) on standard error.
  The mavrocomm library opens COM port number n as /dev/ttyUSB<n>, unless the program has
  given the port another device with comm_SetPortDevice(n, path):
      comm_SetPortDevice(9, "/tmp/mavro0", errorText);
      link = mst_Connect(9, 9, errorText);
  A program that keeps the default paths finds the simulator when it is linked there
  (as root, on a machine without that adapter): mavrosim --link /dev/ttyUSB9

Options:
  --link PATH          make PATH a symbolic link to the terminal (an old link there is
                       replaced, nothing else); removed again at the end
  --trace FILE         append a time-stamped hex trace of every telegram to FILE ('-': stderr)
  --sensor FILE        simulate the sensor of a sensor file (see --sensor-format)
  --no-sensor          no sensor: the port never reaches state 5
  --sensor-format      print the sensor file format and the built-in sensor, then exit
  --pd-in LAYOUT       process data input layout, e.g. sine:16,ramp:8 (see --sensor-format)
  --serial-number N    the adapter's 64-bit serial number (identification block 0x05)
  --gadget-id N        the adapter kind (parameter 0x08)
  --port-delay MS      time from operating mode 5 to port state 5 (default 200)
  --isdu-busy MS       time an ISDU request keeps status bit 6 (default 20)
  --pd-out-delay MS    time process data output keeps status bit 7 (default 30)
  --line-rate          pace the bytes in both directions at the adapter's real line rate
                       (115200 baud, 10 bits a byte), so that timings mean something
  -h, --help           show this help
  -v, --version        show the version

A network adapter (instead of the pseudo-terminal):
  --network ADDRESS    serve telegrams over TCP on ADDRESS and answer discovery requests
                       (UDP broadcast 00 01 00 F6) on every local address
  --tcp-port N         the TCP port (default 10001; 0: any free port, printed at start)
  --discovery-port N   the UDP port of discovery requests (default 30718; 0: none)
  --mac AA:BB:CC:DD:EE:FF   the MAC address sent in the discovery answer
  --discovery-answer LENGTHS   the datagrams sent for each request, 10 ms apart, as
                       lengths (default 30; e.g. 29,30 or 30*50 for fifty of 30 bytes);
                       an answer below 30 bytes is one a real adapter never sends
  --refuse-tcp         answer the discovery but accept no TCP connection

Faults on demand (N is a count of confirmations, or 'all'):
  --silent N           send no confirmation
  --error-channel CODE[:N]  answer on the error channel with CODE (N default: all)
  --wrong-channel N    answer on channel 10
  --wrong-code N       answer with the command code instead of the confirmation code
  --short-length N     answer with a length byte of 1 (the rest of the telegram follows)
  --cut-payload LENGTH[:N]  answer with at most LENGTH payload bytes, framed correctly
                       (N default: all)
  --checksum-errors N  answer with a wrong checksum
  --lost-confirmation N  act on the request but send no confirmation back
  --delayed MS[:N]     send the confirmation MS later (N default: 1)
  --garbage HEX[:N]    send these bytes before the confirmation (N default: 1)
  --late MS            send every confirmation MS later
  --split MS           send confirmations byte by byte, MS apart
  --disconnect-after N hang up the terminal after answering N requests
  --never-operate      the port never reaches state 5
  --sensor-silent      the sensor answers no ISDU request: the adapter keeps reporting it busy
  --fault-command CODE     counted faults only for requests with this command code
  --fault-parameter ID     ... and for parameter reads and writes only this parameter

Faults of the sensor (its answers stay well-formed; 'fault NAME off' ends them):
  --refuse-set         ParamDownloadEnd and ParamDownloadStore answer ISDU error 0x8041
                       (inconsistent parameter set): the collected set is dropped
  --refuse-index INDEX[:CODE]  every write of INDEX answers ISDU error CODE (default 0x8030)

Commands on standard input while it runs:
  event QUALIFIER CODE   queue a sensor event (e.g. event 0xE4 0x8C10)
  master-request HEX     device mode: an ISDU request of the external master, as the adapter
                         hands it over: kind, index low, index high, subindex, for kinds 1
                         and 3 two more bytes, then the data (e.g. master-request 00 40 00 00)
  master-pdout HEX       device mode: the external master's process data output
  device                 device mode: the answers and events the program sent, process data
  fault NAME [VALUE]     set a fault as the options above, without the dashes
  status                 requests answered, bytes in and out, port state
  quit                   stop

Error-channel codes of the simulated adapter: 0x0001 unknown command, 0x0002 wrong request
length, 0x0003 unknown parameter, 0x0004 parameter not readable or writable, 0x0005 value out
of range, 0x0006 no ISDU result, 0x0007 no event, 0x0008 ISDU busy, 0x0009 no such ISDU entry
(device mode), 0x000A no ISDU request of the master (device mode). In direct mode (interface
mode 0xFD) every frame (a length byte and its bytes) is echoed back; 00 56 ends it. An ISDU request while the
port does not communicate ends with ISDU error 0x1000.
)";

} // namespace

std::string helpText()
{
    return usage;
}

bool isFlagFault(const std::string &name)
{
    return name == "never-operate" || name == "refuse-set" || name == "sensor-silent";
}

bool applyFaultOption(Faults &faults, const std::string &name, const std::string &value,
                      std::string &error)
{
    bool ok = true;
    uint64_t number = 0;
    if (name == "silent") {
        ok = parseCount(value, faults.silent);
    } else if (name == "error-channel") {
        ok = parseValueAndCount(value, 0xFFFF, number, faults.errorChannel);
        faults.errorChannelCode = static_cast<uint16_t>(number);
    } else if (name == "cut-payload") {
        ok = parseValueAndCount(value, 253, number, faults.cutPayload);
        faults.cutPayloadTo = static_cast<size_t>(number);
    } else if (name == "wrong-channel") {
        ok = parseCount(value, faults.wrongChannel);
    } else if (name == "wrong-code") {
        ok = parseCount(value, faults.wrongCode);
    } else if (name == "short-length") {
        ok = parseCount(value, faults.shortLength);
    } else if (name == "checksum-errors") {
        ok = parseCount(value, faults.checksumErrors);
    } else if (name == "lost-confirmation") {
        ok = parseCount(value, faults.lostConfirmations);
    } else if (name == "delayed") {
        ok = parseValueAndCount(value, 60000, number, faults.delayed, 1);
        faults.delayedMs = static_cast<int>(number);
    } else if (name == "garbage") {
        const size_t colon = value.find(':');
        std::istringstream hex(value.substr(0, colon));
        Bytes bytes;
        faults.garbage = 1;
        ok = parseHexBytes(hex, bytes) &&
             (colon == std::string::npos || parseCount(value.substr(colon + 1), faults.garbage));
        faults.garbageBytes = bytes;
    } else if (name == "late") {
        ok = parseInt(value, 60000, faults.lateMs);
    } else if (name == "split") {
        ok = parseInt(value, 10000, faults.splitGapMs);
    } else if (name == "disconnect-after") {
        ok = parseInt(value, 1000000000, faults.disconnectAfter);
    } else if (name == "never-operate") {
        faults.neverOperate = value != "off";
    } else if (name == "refuse-set") {
        faults.sensor.refuseSet = value != "off";
    } else if (name == "refuse-index") {
        // INDEX[:CODE], or "off".
        if (value == "off") {
            faults.sensor.refusedIndex = -1;
        } else {
            const size_t colon = value.find(':');
            uint64_t code = isduerror::ValueOutOfRange;
            ok = parseInt(value.substr(0, colon), 0xFFFF, faults.sensor.refusedIndex) &&
                 (colon == std::string::npos ||
                  parseUnsigned(value.substr(colon + 1), 0xFFFF, code));
            faults.sensor.refusedIndexError = static_cast<uint16_t>(code);
        }
    } else if (name == "sensor-silent") {
        faults.sensorSilent = value != "off";
    } else if (name == "fault-command") {
        ok = parseInt(value, 0xFF, faults.onlyCommand);
    } else if (name == "fault-parameter") {
        ok = parseInt(value, 0xFF, faults.onlyParameter);
    } else {
        error = "unknown fault '" + name + "'";
        return false;
    }
    if (!ok) {
        error = "bad value '" + value + "' for " + name;
    }
    return ok;
}

ParseResult parseArguments(int argc, char **argv, Options &options, std::string &message)
{
    std::string pdLayout;
    bool hasPdLayout = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            message = usage;
            return ParseResult::Help;
        }
        if (argument == "-v" || argument == "--version") {
            message = std::string("mavrosim ") + BuildInfo::version + "\nCopyright \u00a9 " +
                      BuildInfo::copyrightYears + ' ' + BuildInfo::organisation + '\n';
            return ParseResult::Help;
        }
        if (argument == "--sensor-format") {
            message = std::string(sensorFileFormat()) + "\nThe built-in sensor:\n\n" +
                      defaultSensorText();
            return ParseResult::Help;
        }
        if (argument == "--no-sensor") {
            options.hasSensor = false;
            continue;
        }
        if (argument == "--line-rate") {
            options.pacedLine = true;
            continue;
        }
        if (argument == "--refuse-tcp") {
            options.network.refuseTcp = true;
            continue;
        }
        if (argument.rfind("--", 0) != 0) {
            message = "unexpected argument '" + argument + "'";
            return ParseResult::Error;
        }
        const std::string name = argument.substr(2);
        static const char *const valueOptions[] = {"link",
                                                   "trace",
                                                   "sensor",
                                                   "pd-in",
                                                   "serial-number",
                                                   "gadget-id",
                                                   "port-delay",
                                                   "isdu-busy",
                                                   "pd-out-delay",
                                                   "silent",
                                                   "error-channel",
                                                   "wrong-channel",
                                                   "cut-payload",
                                                   "wrong-code",
                                                   "short-length",
                                                   "checksum-errors",
                                                   "lost-confirmation",
                                                   "delayed",
                                                   "garbage",
                                                   "late",
                                                   "split",
                                                   "disconnect-after",
                                                   "fault-command",
                                                   "fault-parameter",
                                                   "refuse-index",
                                                   "network",
                                                   "tcp-port",
                                                   "discovery-port",
                                                   "mac",
                                                   "discovery-answer"};
        if (!isFlagFault(name) && std::find(std::begin(valueOptions), std::end(valueOptions),
                                            name) == std::end(valueOptions)) {
            message = "unknown option " + argument;
            return ParseResult::Error;
        }
        if (isFlagFault(name)) {
            applyFaultOption(options.faults, name, "on", message);
            continue;
        }
        if (i + 1 >= argc) {
            message = "option " + argument + " needs a value";
            return ParseResult::Error;
        }
        const std::string value = argv[++i];
        uint64_t number = 0;
        bool ok = true;
        if (name == "link") {
            options.linkPath = value;
        } else if (name == "trace") {
            options.tracePath = value;
        } else if (name == "sensor") {
            if (!loadSensorFile(value, options.sensor, message)) {
                return ParseResult::Error;
            }
        } else if (name == "pd-in") {
            pdLayout = value;
            hasPdLayout = true;
        } else if (name == "serial-number") {
            ok = parseUnsigned(value, UINT64_MAX, options.adapter.serialNumber);
        } else if (name == "gadget-id") {
            ok = parseUnsigned(value, 0xFF, number);
            options.adapter.gadgetId = static_cast<uint8_t>(number);
        } else if (name == "port-delay") {
            ok = parseInt(value, 60000, options.adapter.portDelayMs);
        } else if (name == "isdu-busy") {
            ok = parseInt(value, 60000, options.adapter.isduBusyMs);
        } else if (name == "pd-out-delay") {
            ok = parseInt(value, 60000, options.adapter.pdOutDelayMs);
        } else if (name == "network") {
            options.network.enabled = true;
            options.network.address = value;
        } else if (name == "tcp-port") {
            ok = parseInt(value, 0xFFFF, options.network.tcpPort);
        } else if (name == "discovery-port") {
            ok = parseInt(value, 0xFFFF, options.network.discoveryPort);
        } else if (name == "mac") {
            ok = parseMac(value, options.network.mac);
        } else if (name == "discovery-answer") {
            ok = parseAnswerLengths(value, options.network.answerLengths);
        } else if (!applyFaultOption(options.faults, name, value, message)) {
            message = "bad value '" + value + "' for " + argument;
            return ParseResult::Error;
        }
        if (!ok) {
            message = "bad value '" + value + "' for " + argument;
            return ParseResult::Error;
        }
    }
    // The layout applies to whichever sensor was chosen, in any order of the options.
    if (hasPdLayout && !parsePdLayout(pdLayout, options.sensor.pdIn, message)) {
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

ControlResult runControlCommand(Simulator &simulator, const std::string &line, std::string &reply)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    reply.clear();
    if (command.empty()) {
        return ControlResult::Done;
    }
    if (command == "quit" || command == "exit") {
        return ControlResult::Quit;
    }
    if (command == "help") {
        reply = "commands: event QUALIFIER CODE | fault NAME [VALUE] | master-request HEX | "
                "master-pdout HEX | device | status | quit";
        return ControlResult::Done;
    }
    if (command == "event") {
        std::string qualifier;
        std::string code;
        words >> qualifier >> code;
        uint64_t q = 0;
        uint64_t c = 0;
        if (!parseUnsigned(qualifier, 0xFF, q) || !parseUnsigned(code, 0xFFFF, c)) {
            reply = "usage: event QUALIFIER CODE (bytes, e.g. event 0xE4 0x8C10)";
            return ControlResult::Done;
        }
        simulator.injectEvent(static_cast<uint8_t>(q), static_cast<uint16_t>(c));
        reply = "event queued";
        return ControlResult::Done;
    }
    if (command == "fault") {
        std::string name;
        std::string value;
        words >> name >> value;
        if (isFlagFault(name) && value.empty()) {
            value = "on";
        }
        Faults faults = simulator.getFaults();
        std::string error;
        if (!applyFaultOption(faults, name, value, error)) {
            reply = error;
            return ControlResult::Done;
        }
        simulator.setFaults(faults);
        reply = "fault set";
        return ControlResult::Done;
    }
    if (command == "master-request" || command == "master-pdout") {
        Bytes bytes;
        if (!parseHexBytes(words, bytes)) {
            reply = "usage: " + command + " HEX (e.g. " + command + " 00 40 00 00)";
            return ControlResult::Done;
        }
        simulator.withAdapter([&](Adapter &adapter) {
            if (command == "master-request") {
                adapter.getDeviceSide().queueMasterRequest(bytes);
            } else {
                adapter.getDeviceSide().setMasterOutput(bytes);
            }
        });
        reply = command == "master-request" ? "request queued" : "output set";
        return ControlResult::Done;
    }
    if (command == "device") {
        std::ostringstream text;
        simulator.withAdapter([&](Adapter &adapter) {
            const DeviceSide &device = adapter.getDeviceSide();
            text << "pd-in " << hexText(device.getProcessDataInput())
                 << (device.isProcessDataInputValid() ? " valid" : " invalid") << ", entries "
                 << device.getIsduEntryCount();
            for (const Bytes &response : device.getResponses()) {
                text << "\nresponse " << hexText(response);
            }
            for (const Bytes &event : device.getSentEvents()) {
                text << "\nevent " << hexText(event);
            }
        });
        reply = text.str();
        return ControlResult::Done;
    }
    if (command == "status") {
        int state = 0;
        simulator.withAdapter([&state](Adapter &adapter) { state = adapter.getOperatingMode(); });
        std::ostringstream text;
        text << "requests " << simulator.getRequestCount() << ", bytes in "
             << simulator.getBytesReceived() << ", out " << simulator.getBytesSent()
             << ", operating mode " << state
             << (simulator.isDisconnected() ? ", disconnected" : "");
        reply = text.str();
        return ControlResult::Done;
    }
    reply = "unknown command '" + command + "' (try help)";
    return ControlResult::Done;
}

} // namespace mavrosim
