#pragma once

// The command line and the control commands of the mavrosim program.

#include "mavrosim/simulator.h"

#include <string>

namespace mavrosim {

enum class ParseResult
{
    Run,
    Help,
    Error
};

// Fills `options` from the command line; `message` gets the help text or the error.
ParseResult parseArguments(int argc, char **argv, Options &options, std::string &message);

// Sets one fault by its option name without the dashes ("silent", "error-channel", ...).
bool applyFaultOption(Faults &faults, const std::string &name, const std::string &value,
                      std::string &error);
bool isFlagFault(const std::string &name);

enum class ControlResult
{
    Done,
    Quit
};

// One line typed while the simulator runs: event, fault, status, help, quit.
ControlResult runControlCommand(Simulator &simulator, const std::string &line, std::string &reply);

std::string helpText();

} // namespace mavrosim
