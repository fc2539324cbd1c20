#pragma once
// LaunchReadings: the start-up marker. A launch notes in a marker file each
// store file it opens until its first screen is up, and notes the open
// done once the store's own check passed; a launch that dies on the way
// leaves the marker behind. One death proves nothing about the files (a
// kill, a power cut or a crash elsewhere ends a launch just as well), and
// a store whose check passed was read whole whatever ended the launch
// later, so the next launch only carries the stores whose read never
// finished forward as suspects; a file that two launches in a row died
// reading is moved aside (DamagedFile) before anything reads it, so one bad
// file cannot end every launch. What that store cached is fetched again.
//
// The marker is only trusted for regular files inside the data root reached
// without a symbolic link: each folder is opened from the one before it
// without following a link, and the move renames from the last one's
// descriptor, so a folder swapped for a link meanwhile moves nothing
// outside. The marker is a new file of each launch, never one another name
// shares: a marker with a second hard link is read as empty.
//
//   LaunchReadings::begin(dataRoot);                 // first thing
//   LaunchReadings::noteReading(storePath);          // stores, as they open
//   LaunchReadings::noteReadFinished(storePath);     // their check passed
//   LaunchReadings::finish();                        // first screen shown
//
// Outside a watched launch (tests, tools) the notes do nothing.
//
// Thread-safety: safe from any thread.

#include <functional>
#include <string>
#include <vector>

namespace LaunchReadings {

inline constexpr const char* kMarkerName = "launch-readings";

// Starts watching this launch; the marker is "<dataRoot>/launch-readings".
// Answers the files moved aside now: those the last two launches both died
// reading (empty after a launch that got through).
std::vector<std::string> begin(const std::string& dataRoot);
void noteReading(const std::string& path);
void noteReadFinished(const std::string& path);
// The launch got through: its marker goes. Also at a clean exit.
void finish();
bool watching();

// Runs in begin() between finding a suspect's folder and moving it aside,
// with the suspect's path; an empty function removes it.
void setBeforeMoveHookForTesting(std::function<void(const std::string& path)> hook);

} // namespace LaunchReadings
