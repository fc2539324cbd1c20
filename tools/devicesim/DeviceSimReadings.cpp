/*
 * Turns a profile's readings settings into point changes, one predictable step per call. tick()
 * passes each setting to the step for its kind and merges what comes back, and a value equal to
 * the one already held is left out. The held values belong to the caller, who must store each
 * change before the next call, or the climate drift starts again from the old temperature.
 */
#include "tools/devicesim/DeviceSimReadings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// An empty id means there is no point to carry this value, so it is dropped.
void putChanged(Value& change, const Value& dps, const std::string& id, const Value& value)
{
    if (!id.empty() && dps[id] != value)
        change.set(id, value);
}

} // namespace

Value DeviceSimReadings::tick(const Value& dps)
{
    // Counted before the steps run, so the first tick is number 1 and motion first reads "pir" on
    // tick 3.
    ++m_ticks;
    Value change = Value::dict();
    for (const auto& [kind, settings] : m_profile.dictionaryValue()) {
        Value part = kind == "meter" ? meterTick(settings, dps)
            : kind == "motion"       ? motionTick(settings, dps)
            : kind == "climate"      ? climateTick(settings, dps)
                                     : Value::dict();
        for (const auto& [id, value] : part.dictionaryValue())
            change.set(id, value);
    }
    return change;
}

Value DeviceSimReadings::meterTick(const Value& meter, const Value& dps)
{
    Value change = Value::dict();
    bool on = dps[meter["switch"].stringValue()].boolValue();
    // Tenths of a volt, wandering a little around 230 V.
    std::int64_t voltage = 2300 + std::int64_t(m_ticks % 3) * 10 - 10;
    std::int64_t power = 0, current = 0;
    if (on) {
        int watts = kLoadCycle[m_onTicks % std::size(kLoadCycle)];
        ++m_onTicks;
        power = std::int64_t(watts) * 10;
        // Milliamps: 40 W at 230.0 V gives 40 * 1000 / 230 = 173.9, reported as 174.
        current = std::llround(double(watts) * 1000.0 / (double(voltage) / 10.0));
    } else {
        m_onTicks = 0;
    }
    putChanged(change, dps, meter["power"].stringValue(), Value(power));
    putChanged(change, dps, meter["current"].stringValue(), Value(current));
    putChanged(change, dps, meter["voltage"].stringValue(), Value(voltage));
    return change;
}

Value DeviceSimReadings::motionTick(const Value& motion, const Value& dps)
{
    Value change = Value::dict();
    // A movement, then quiet again on the next tick.
    putChanged(change, dps, motion["point"].stringValue(), Value(m_ticks % kMotionEvery == 0 ? "pir" : "none"));
    return change;
}

Value DeviceSimReadings::climateTick(const Value& climate, const Value& dps)
{
    Value change = Value::dict();
    std::string tempId = climate["temperature"].stringValue(), humidityId = climate["humidity"].stringValue();
    // Tenths of a degree between 18 and 26, humidity against it.
    std::int64_t temp = dps[tempId].isNumber() ? dps[tempId].intValue() : 210;
    if (temp >= 260)
        m_climateDirection = -1;
    else if (temp <= 180)
        m_climateDirection = 1;
    temp += 5 * m_climateDirection;
    // A first step from the default 210 gives 215, and humidity 80 - 35 / 2 = 63 in whole numbers.
    std::int64_t humidity = std::clamp<std::int64_t>(80 - (temp - 180) / 2, 0, 100);
    putChanged(change, dps, tempId, Value(temp));
    putChanged(change, dps, humidityId, Value(humidity));
    return change;
}
