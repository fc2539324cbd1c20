// The classic panel's readers of what a camera sends: a data-point report
// turned into battery and weather texts, a day's time slices turned into
// the record list's clock texts and back, into its records (newest first,
// their start and duration texts) and into the time line's dated periods,
// and a localised text whose one placeholder takes a number.

#include <string_view>

#include "platform/foundation/NSTimeZone.h"

#include "features/camera/classic/JVCameraRecordModel.h"
#include "features/camera/classic/JVClassicReadouts.h"
#include "features/camera/classic/JVClassicSliceTime.h"
#include "platform/foundation/Value.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int cameraClassicAnswers(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // A translation is never run as a format: the value always shows.
    std::string filled = JVClassicReadouts::fillNumber(text, "4711");
    JV_FUZZ_CHECK(filled.find("4711") != std::string::npos);
    JV_FUZZ_CHECK(filled.size() <= text.size() + 5);

    auto value = Value::fromJSON(text);
    if (!value)
        return 0;
    if (value->isDictionary()) {
        const Value& dps = *value;
        auto battery = JVClassicReadouts::battery(dps["145"].intValue(), dps["146"].stringValue());
        JV_FUZZ_CHECK(battery.icon.rfind("jv_camera_battery", 0) == 0);
        std::optional<std::int64_t> t, h;
        if (dps.contains("142"))
            t = dps["142"].intValue();
        if (dps.contains("143"))
            h = dps["143"].intValue();
        JVClassicWeather weather(t, h);
        weather.setTemperature(dps["142"].intValue());
        weather.setHumidity(dps["143"].intValue());
        JV_FUZZ_CHECK(weather.hasTemperature() == !weather.temperatureText().empty());
        JV_FUZZ_CHECK(!weather.sensorDisabled() || !h || weather.humidityText() == "--");
    }
    if (value->isArray()) {
        auto records = JVCameraRecordModel::listFromSlices(*value);
        JV_FUZZ_CHECK(records.size() == value->count());
        for (const auto& record : records) {
            JV_FUZZ_CHECK(record.startText().size() == 8);
            std::string duration = JVCameraRecordModel::durationTimeStampWithStart(record.startTime, record.endTime, "");
            // Never negative, whatever order or size the two dates come in.
            JV_FUZZ_CHECK(duration.find('-') == std::string::npos);
        }
        Value dated = JVClassicSliceTime::withDates(*value);
        JV_FUZZ_CHECK(dated.count() == value->count());
        for (size_t i = 0; i < dated.count(); ++i)
            JV_FUZZ_CHECK(!dated[i].isDictionary() || (dated[i]["start"].isDate() && dated[i]["end"].isDate()));
        auto zone = NSTimeZone::timeZoneWithName("Europe/Berlin");
        for (const auto& slice : value->arrayValue()) {
            double start = double(slice["startTime"].intValue() % 4'000'000'000LL);
            double shifted = JVClassicSliceTime::shift(start, *zone);
            std::string clock = JVClassicSliceTime::clockText(shifted);
            JV_FUZZ_CHECK(clock.size() == 8 && clock[2] == ':' && clock[5] == ':');
            // A recording's own reading always maps back to an instant that reads so.
            JV_FUZZ_CHECK(JVClassicSliceTime::shift(JVClassicSliceTime::unshift(shifted, *zone), *zone) == shifted);
        }
    }
    return 0;
}

} // namespace jvfuzz
