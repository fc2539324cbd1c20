#include "sdk/ble/kit/JVBLETimeStamp.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/ble/kit/JVBLELocalEncryption.h"
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

void JVBLETimeStamp::getCloudTimeStampWithSuccess(std::function<void()> success)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.p.time.get", Value::dict(), "1.0",
        [request, success](const Value& result) {
            const Value& t = result["time"];
            double seconds = t.isNumber() ? t.doubleValue() : std::strtod(t.stringValue().c_str(), nullptr);
            if (!(seconds > 0))
                return;
            JVBLELocalEncryption::saveLocalEncryptionUserDefalutDouble(seconds, kStoreKey);
            if (success)
                success();
        },
        nullptr);
}

void JVBLETimeStamp::answerTimeRequestsOf(const std::shared_ptr<JVBLEWriteNotifyService>& wns)
{
    if (!wns)
        return;
    std::weak_ptr<JVBLEWriteNotifyService> weakWns = wns;
    wns->setTimeRequestHandler([weakWns](std::uint16_t command) {
        getCloudTimeStampWithSuccess([weakWns, command] {
            if (auto wns = weakWns.lock())
                wns->sendAnswerFrame(std::uint8_t(command), sendCalendarTimeCommandWhetherIsZeroZone(false));
        });
    });
}

Bytes JVBLETimeStamp::timeZoneBytes(const std::string& offset)
{
    std::string digits;
    for (char c : offset)
        if (c != ':')
            digits.push_back(c);
    int value = std::atoi(digits.c_str());
    auto bits = std::uint16_t(std::int16_t(value));
    return { std::uint8_t(bits >> 8), std::uint8_t(bits) };
}

std::string JVBLETimeStamp::milliText(double seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds * 1000);
    std::string text = buffer;
    while (text.size() <= 12)
        text.insert(text.begin(), '0');
    return text;
}

Bytes JVBLETimeStamp::calendarBytes(double seconds, int offsetSeconds)
{
    // Days from the civil calendar, so no C library zone is involved.
    std::int64_t t = std::int64_t(std::floor(seconds)) + offsetSeconds;
    std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    std::int64_t rest = t - days * 86400;
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    int weekday = int(((days % 7) + 11) % 7);
    return { std::uint8_t(y % 100), std::uint8_t(m), std::uint8_t(d), std::uint8_t(rest / 3600),
        std::uint8_t((rest / 60) % 60), std::uint8_t(rest % 60), std::uint8_t(weekday) };
}

std::string JVBLETimeStamp::getMilliUnixTimeStamp()
{
    return milliText(JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble(kStoreKey));
}

Bytes JVBLETimeStamp::getBLETimeZone()
{
    return timeZoneBytes(jvsdk_timeZone());
}

Bytes JVBLETimeStamp::getCalendarTimeTypeWhetherEncrypt(bool utc)
{
    double seconds = JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble(kStoreKey);
    int offset = utc ? 0 : NSTimeZone::defaultTimeZone().secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(seconds));
    return calendarBytes(seconds, offset);
}

Bytes JVBLETimeStamp::sendMilliUnixTimeStampCommand()
{
    std::string text = getMilliUnixTimeStamp();
    Bytes out(text.begin(), text.end());
    Bytes zone = getBLETimeZone();
    out.insert(out.end(), zone.begin(), zone.end());
    return out;
}

Bytes JVBLETimeStamp::sendCalendarTimeCommandWhetherIsZeroZone(bool utc)
{
    Bytes out = getCalendarTimeTypeWhetherEncrypt(utc);
    Bytes zone = getBLETimeZone();
    out.insert(out.end(), zone.begin(), zone.end());
    return out;
}
