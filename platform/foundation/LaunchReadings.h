#pragma once
// LaunchReadings: the start-up marker. A launch notes in a marker file each
// store file it opens until its first screen is up; a launch that dies on
// the way (a damaged store the open check missed) leaves the marker behind,
// and the next launch moves what it names aside (DamagedFile) before
// anything reads it, so one bad file cannot end every launch. What those
// stores cached is fetched again.
//
//   LaunchReadings::begin(dataRoot + "/launch-readings");   // first thing
//   LaunchReadings::noteReading(storePath);                  // stores, as they open
//   LaunchReadings::finish();                                // first screen shown
//
// Outside a watched launch (tests, tools) noteReading does nothing.
//
// Thread-safety: safe from any thread.

#include <string>
#include <vector>

namespace LaunchReadings {

// Starts watching this launch. Answers the files the previous launch was
// reading when it died, now moved aside (empty after a launch that got through).
std::vector<std::string> begin(const std::string& markerPath);
void noteReading(const std::string& path);
// The launch got through: its marker goes. Also at a clean exit.
void finish();
bool watching();

} // namespace LaunchReadings
