// mavrosim: a simulated mavroInterface adapter with a simulated sensor on a pseudo-terminal.

#include "mavrosim/options.h"
#include "mavrosim/simulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Reads the control commands typed on standard input; false when the simulator should stop.
bool runCommand(mavrosim::Simulator &simulator, const std::string &line)
{
    std::string reply;
    const mavrosim::ControlResult result = mavrosim::runControlCommand(simulator, line, reply);
    if (!reply.empty()) {
        std::cout << reply << std::endl;
    }
    return result != mavrosim::ControlResult::Quit;
}

} // namespace

int main(int argc, char **argv)
{
    mavrosim::Options options;
    std::string message;
    const mavrosim::ParseResult parsed = mavrosim::parseArguments(argc, argv, options, message);
    if (parsed == mavrosim::ParseResult::Help) {
        std::cout << message;
        return 0;
    }
    if (parsed == mavrosim::ParseResult::Error) {
        std::cerr << "mavrosim: " << message << "\n"
                  << "Try 'mavrosim --help'." << std::endl;
        return 2;
    }

    // A TCP client that leaves while a confirmation is being written is no reason to stop.
    signal(SIGPIPE, SIG_IGN);
    // The signals arrive through a descriptor, so the simulator's thread never sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::cerr << "mavrosim: cannot watch signals: " << std::strerror(errno) << std::endl;
        return 1;
    }

    mavrosim::Simulator simulator(options);
    std::string error;
    if (!simulator.start(error)) {
        std::cerr << "mavrosim: " << error << std::endl;
        return 1;
    }
    if (options.network.enabled) {
        std::cout << "mavrosim: network adapter on " << options.network.address << ":"
                  << simulator.getTcpPort() << ", discovery on UDP port "
                  << options.network.discoveryPort << std::endl;
    } else {
        std::cout << "mavrosim: adapter on " << simulator.getDevicePath() << std::endl;
    }
    if (!simulator.getLinkPath().empty()) {
        std::cout << "mavrosim: linked as " << simulator.getLinkPath() << std::endl;
    }
    std::cout << "mavrosim: stop with Ctrl+C; type 'help' for commands" << std::endl;

    pollfd watched[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    std::string pending;
    bool running = true;
    while (running) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watched[0].revents & POLLIN) {
            break;
        }
        if (watched[1].revents & (POLLIN | POLLHUP)) {
            char chunk[256];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) {
                // Without standard input the simulator runs on until a signal stops it.
                watched[1].fd = -1;
                continue;
            }
            pending.append(chunk, static_cast<size_t>(got));
            size_t end;
            while (running && (end = pending.find('\n')) != std::string::npos) {
                running = runCommand(simulator, pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
    }
    simulator.stop();
    close(signalFd);
    std::cout << "mavrosim: stopped" << std::endl;
    return 0;
}
