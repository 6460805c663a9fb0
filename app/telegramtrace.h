#pragma once

class ApplicationSettings;

// The adapter library appends every telegram of every link to the file that the environment
// variable MAVROCOMM_TRACE names. It reads the variable at each telegram, so the program sets
// it once at its start, before any device thread runs, and never changes it later.
namespace TelegramTrace {

// Starts this run's trace: into the file that the user's environment names, or, while the
// setting "Trace adapter telegrams" is on, into the program's own file, written anew like the
// log. Tells the settings which file is in use.
void begin(ApplicationSettings *settings);

} // namespace TelegramTrace
