#pragma once
// LaunchReadings: the start-up marker. A launch notes in a marker file each
// store file it opens until its first screen is up; a launch that dies on
// the way leaves the marker behind. One death proves nothing about the
// files (a kill, a power cut or a crash elsewhere ends a launch just as
// well, and each store runs its own open check), so the next launch only
// carries the names forward as suspects; a file that two launches in a row
// died reading is moved aside (DamagedFile) before anything reads it, so one
// bad file cannot end every launch. What that store cached is fetched again.
//
// The marker is only trusted for regular files inside the data root reached
// without a symbolic link: a line naming anything else moves nothing.
//
//   LaunchReadings::begin(dataRoot);                 // first thing
//   LaunchReadings::noteReading(storePath);          // stores, as they open
//   LaunchReadings::finish();                        // first screen shown
//
// Outside a watched launch (tests, tools) noteReading does nothing.
//
// Thread-safety: safe from any thread.

#include <string>
#include <vector>

namespace LaunchReadings {

inline constexpr const char* kMarkerName = "launch-readings";

// Starts watching this launch; the marker is "<dataRoot>/launch-readings".
// Answers the files moved aside now: those the last two launches both died
// reading (empty after a launch that got through).
std::vector<std::string> begin(const std::string& dataRoot);
void noteReading(const std::string& path);
// The launch got through: its marker goes. Also at a clean exit.
void finish();
bool watching();

} // namespace LaunchReadings
