#pragma once
// The multi-channel playback's rules, apart from its views: which channels
// a page shows, whether a channel may join, whether a tick or a seek starts
// it, which recorded period plays at a time, and which answers of a day's
// listing still belong to the day shown.
//
// Thread-safety: pure functions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace JVMultiPlaybackRules {

inline constexpr std::int64_t kDaySeconds = 86400;

// The channels [location, location + length) page `page` shows.
struct Range {
    std::size_t location { 0 }, length { 0 };
    bool contains(std::size_t i) const { return i >= location && i < location + length; }
    bool operator==(const Range&) const = default;
};
Range visibleRange(std::size_t page, std::size_t pageSize, std::size_t count);

// What connecting a channel does, the first that applies.
enum class Join {
    Missing,       // no channel at the index
    NotCompatible, // no "p2pType" above 1
    Offline,
    Asleep,        // privacy on
    Waiting,       // a connection is under way
    Connected,
    Connect,
};
struct ChannelFacts {
    bool exists { false };
    bool hasP2pType { false };
    std::int64_t p2pType { 0 };
    bool online { false };
    bool asleep { false };
    bool connecting { false };
    bool connected { false };
};
Join join(const ChannelFacts& facts);
// The text key a refused channel shows; empty for the others.
std::string joinText(Join join);

// A tick restarts only idle channels and those whose period played to
// its end; a seek restarts any.
bool shouldStart(bool connected, bool started, bool seek, bool finished);

// The record (a dictionary with "startTime" and "endTime", seconds since
// 1970) that plays at `t`: start <= t < end in a list in time order; nil
// when `t` lies in a gap, after the last end, or the list is empty.
Value timesliceForTime(std::int64_t t, const Value& slices);

// The records of a listing that touch the day starting at `dayStart`.
// nullopt: the listing held records but none of that day, so it answers
// for another day (a late answer) and must not be kept.
std::optional<Value> slicesOfDay(const Value& slices, std::int64_t dayStart);

} // namespace JVMultiPlaybackRules
