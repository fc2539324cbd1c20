#pragma once
// jv_showRoomFailures: at the end of pairing, "N devices could not be moved
// to their room" with one button, after which `then` goes on. The devices
// stay paired.
//
// Thread rule: main queue.

#include <functional>
#include <string>

void jv_showRoomFailures(int count, std::function<void()> then);
// The alert's title for a count.
std::string jv_roomFailuresTitle(int count);
