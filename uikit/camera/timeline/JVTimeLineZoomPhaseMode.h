#pragma once
// One zoom phase of the ruler time line: tick heights, seconds per tick,
// ticks per major tick and the tick spacing's limits. The phases come from
// a property list (an array of dictionaries, finest phase first); a later
// dictionary starts as a copy of the first phase and overrides only the
// keys it has.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

struct JVTimeLineZoomPhaseMode {
    double smallScaleMarkHeight { 0 };
    double largeScaleMarkHeight { 0 };
    std::int64_t timeIntervalPerScale { 0 };
    std::int64_t numberOfScalesPerUnit { 0 };
    double minScaleMarkSpacing { 0 };
    double maxScaleMarkSpacing { 0 };

    static JVTimeLineZoomPhaseMode initWithDictionary(const Value& dictionary);
    // Sets the fields whose keys are present; leaves the others.
    void updateWithDictionary(const Value& dictionary);
    bool operator==(const JVTimeLineZoomPhaseMode&) const = default;
    // The phase as a ruler can use it: at least 1 s a tick and one tick a
    // unit, spacing limits of at least half a point with the minimum not
    // above the maximum, heights from 0 to 1,000 points. A file's values
    // can then never stop the ruler with a zero spacing or a zero modulus.
    JVTimeLineZoomPhaseMode sanitized() const;

    // A missing file, an unreadable one or a root that is not an array
    // give no phases; entries that are not dictionaries change nothing.
    static std::vector<JVTimeLineZoomPhaseMode> zoomPhaseModesWithConfigFile(const std::string& path);
    static std::vector<JVTimeLineZoomPhaseMode> zoomPhaseModesWithPlistData(const Bytes& data);
    static std::vector<JVTimeLineZoomPhaseMode> zoomPhaseModesWithArray(const Value& root);
};
