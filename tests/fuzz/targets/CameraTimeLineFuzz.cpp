// The ruler time line's zoom phases as read from a property list: any bytes
// give no phases or one per array entry, each later one the first updated
// by its own keys, and every phase a ruler applies keeps its arithmetic
// finite (no zero spacing, no zero modulus).

#include <cmath>

#include "platform/foundation/Value.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "uikit/camera/timeline/JVTimeLineZoomPhaseMode.h"

namespace jvfuzz {

int zoomPhasePlist(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    auto phases = JVTimeLineZoomPhaseMode::zoomPhaseModesWithPlistData(bytes);
    auto root = Value::fromPlist(bytes);
    std::size_t entries = root && root->isArray() ? root->arrayValue().size() : 0;
    JV_FUZZ_CHECK(phases.size() == entries);
    for (std::size_t i = 1; i < phases.size(); ++i) {
        JVTimeLineZoomPhaseMode expected = phases[0];
        expected.updateWithDictionary(root->arrayValue()[i]);
        JV_FUZZ_CHECK(phases[i] == expected || std::isnan(expected.minScaleMarkSpacing) || std::isnan(expected.maxScaleMarkSpacing)
            || std::isnan(expected.smallScaleMarkHeight) || std::isnan(expected.largeScaleMarkHeight));
    }
    for (const auto& phase : phases) {
        auto usable = phase.sanitized();
        JV_FUZZ_CHECK(usable.timeIntervalPerScale >= 1 && usable.timeIntervalPerScale <= 86400);
        JV_FUZZ_CHECK(usable.numberOfScalesPerUnit >= 1);
        JV_FUZZ_CHECK(usable.minScaleMarkSpacing >= 0.5 && usable.minScaleMarkSpacing <= usable.maxScaleMarkSpacing);
        JV_FUZZ_CHECK(std::isfinite(usable.maxScaleMarkSpacing) && std::isfinite(usable.smallScaleMarkHeight)
            && std::isfinite(usable.largeScaleMarkHeight));
        double ruler = usable.minScaleMarkSpacing * double(86400 / usable.timeIntervalPerScale);
        JV_FUZZ_CHECK(std::isfinite(ruler) && ruler > 0);
    }
    return 0;
}

} // namespace jvfuzz
