#pragma once

#include <QString>

#include <optional>

// The two requests the program answers on the command line, before any window or setting
// exists: --help and --version. Every other argument belongs to Qt.
namespace ProgramHelp {

QString helpText();

// When the arguments ask for the help or the version, prints it on standard output and gives
// the exit code; otherwise nothing. Needs no application object.
std::optional<int> answer(int argc, char **argv);

} // namespace ProgramHelp
