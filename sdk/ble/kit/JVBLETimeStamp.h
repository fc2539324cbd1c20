#pragma once
// JVBLETimeStamp: the time a device without a clock asks for, built from
// the last time the cloud reported (kept sealed in the SDK's defaults
// under "kJVCloudTimeStamp"), never the phone's clock: the millisecond
// text or seven calendar bytes, each followed by the phone's GMT offset
// as a signed 16-bit big-endian number of the form hhmm (+08:00 -> 800).
// docs/protocols.md 43.7.
//
//   JVBLETimeStamp::getCloudTimeStampWithSuccess([wns] {
//       wns->sendSecureFrame(0x8011, JVBLETimeStamp::sendMilliUnixTimeStampCommand());
//   });
//
// Thread-safety: any thread; the block runs on the main queue.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"

class JVBLEWriteNotifyService;

class JVBLETimeStamp {
public:
    // Base and plus families: each time request of the device is answered
    // with the calendar body in the phone's local time, once the cloud gave
    // its time (no answer when it does not).
    static void answerTimeRequestsOf(const std::shared_ptr<JVBLEWriteNotifyService>& wns);

    static constexpr const char* kStoreKey = "kJVCloudTimeStamp";

    // Asks "jarvo.p.time.get" 1.0; a usable answer (a time above 0) is
    // kept and the block called; anything else leaves both alone.
    static void getCloudTimeStampWithSuccess(std::function<void()> success);
    static Bytes sendMilliUnixTimeStampCommand();
    static Bytes sendCalendarTimeCommandWhetherIsZeroZone(bool utc);
    static std::string getMilliUnixTimeStamp();
    static Bytes getBLETimeZone();
    static Bytes getCalendarTimeTypeWhetherEncrypt(bool utc);
    // The bodies above from a given cloud time and offset text (tests).
    static Bytes timeZoneBytes(const std::string& offset);
    static std::string milliText(double seconds);
    static Bytes calendarBytes(double seconds, int offsetSeconds);
};
