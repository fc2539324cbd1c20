#pragma once
// JVClassicSliceTime: the SD card's recordings of a day carry their
// instants ("startTime", "endTime", seconds since 1970) and shifted dates
// ("start", "end") that read as the phone's wall-clock time when printed
// in UTC. Going back from a shifted date takes the zone's offset at the
// recording's own instant, not today's, so a recording on the far side of
// a summer-time change or a zone change lands where it was made.
//
//   double shifted = JVClassicSliceTime::shift(t, zone);
//   JVClassicSliceTime::unshift(shifted, zone);   // t again
//
// Thread-safety: pure functions.

#include <string>

#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/Value.h"

namespace JVClassicSliceTime {

double shift(double secondsSince1970, const NSTimeZone& zone);
// The instant whose shifted date is `shifted`; in the hour a clock skips,
// the instant just after the change; in the hour it repeats, the earlier.
double unshift(double shifted, const NSTimeZone& zone);
// "%02d:%02d:%02d" of a shifted date's time of day (the record list).
std::string clockText(double shifted);
// A shifted date as seconds, whether the slice carries it as a date or a number.
double shiftedDate(const Value& value);
// The slices with "start" and "end" as dates, as the time line reads them.
Value withDates(const Value& slices);

} // namespace JVClassicSliceTime
