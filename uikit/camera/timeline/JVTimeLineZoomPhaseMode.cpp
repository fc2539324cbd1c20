/*
 * Builds the ruler's zoom phases from a property list. Control runs from file to bytes to parsed
 * value to array, and each step gives an empty list if its input can't be used. The phases come
 * back with their values as read; bounding them is a separate step, sanitized(), which the loaders
 * do not call.
 */
#include "uikit/camera/timeline/JVTimeLineZoomPhaseMode.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSFileManager.h"

// Keys that are absent stay 0, and a value that is not a dictionary gives a phase of all zeros.
JVTimeLineZoomPhaseMode JVTimeLineZoomPhaseMode::initWithDictionary(const Value& dictionary)
{
    JVTimeLineZoomPhaseMode mode;
    mode.updateWithDictionary(dictionary);
    return mode;
}

void JVTimeLineZoomPhaseMode::updateWithDictionary(const Value& d)
{
    if (!d.isDictionary())
        return;
    if (d.contains("smallScaleMarkHeight"))
        smallScaleMarkHeight = d["smallScaleMarkHeight"].doubleValue();
    if (d.contains("largeScaleMarkHeight"))
        largeScaleMarkHeight = d["largeScaleMarkHeight"].doubleValue();
    if (d.contains("timeIntervalPerScale"))
        timeIntervalPerScale = d["timeIntervalPerScale"].intValue();
    if (d.contains("numberOfScalesPerUnit"))
        numberOfScalesPerUnit = d["numberOfScalesPerUnit"].intValue();
    if (d.contains("minScaleMarkSpacing"))
        minScaleMarkSpacing = d["minScaleMarkSpacing"].doubleValue();
    if (d.contains("maxScaleMarkSpacing"))
        maxScaleMarkSpacing = d["maxScaleMarkSpacing"].doubleValue();
}

std::vector<JVTimeLineZoomPhaseMode> JVTimeLineZoomPhaseMode::zoomPhaseModesWithArray(const Value& root)
{
    std::vector<JVTimeLineZoomPhaseMode> out;
    const auto* entries = root.asArray();
    if (!entries || entries->empty())
        return out;
    out.push_back(initWithDictionary((*entries)[0]));
    for (std::size_t i = 1; i < entries->size(); ++i) {
        // Copies the first phase, not the previous one: if the first sets a height of 4 and the
        // second 6, a third without that key gets 4.
        JVTimeLineZoomPhaseMode mode = out.front();
        mode.updateWithDictionary((*entries)[i]);
        out.push_back(mode);
    }
    return out;
}

std::vector<JVTimeLineZoomPhaseMode> JVTimeLineZoomPhaseMode::zoomPhaseModesWithPlistData(const Bytes& data)
{
    auto root = Value::fromPlist(data);
    if (!root)
        return {};
    return zoomPhaseModesWithArray(*root);
}

std::vector<JVTimeLineZoomPhaseMode> JVTimeLineZoomPhaseMode::zoomPhaseModesWithConfigFile(const std::string& path)
{
    auto data = NSFileManager::defaultManager()->contentsAtPath(path);
    if (!data)
        return {};
    return zoomPhaseModesWithPlistData(*data);
}

JVTimeLineZoomPhaseMode JVTimeLineZoomPhaseMode::sanitized() const
{
    // Infinity and NaN both become the lower bound. The finite test is needed because std::clamp
    // would hand NaN straight back.
    auto bounded = [](double v, double low, double high) { return std::isfinite(v) ? std::clamp(v, low, high) : low; };
    JVTimeLineZoomPhaseMode out = *this;
    out.smallScaleMarkHeight = bounded(smallScaleMarkHeight, 0, 1000);
    out.largeScaleMarkHeight = bounded(largeScaleMarkHeight, 0, 1000);
    // A tick below 2 s counts as 1 s; a day holds at most 86400 ticks.
    out.timeIntervalPerScale = std::clamp<std::int64_t>(timeIntervalPerScale < 2 ? 1 : timeIntervalPerScale, 1, 86400);
    out.numberOfScalesPerUnit = std::clamp<std::int64_t>(numberOfScalesPerUnit, 1, 86400);
    out.minScaleMarkSpacing = bounded(minScaleMarkSpacing, 0.5, 1000);
    // Uses the minimum already bounded above, so the order matters. When the limits conflict the
    // minimum wins: 12 and 5 become 12 and 12.
    out.maxScaleMarkSpacing = std::max(out.minScaleMarkSpacing, bounded(maxScaleMarkSpacing, 0.5, 1000));
    return out;
}
