// A preset slot as the camera reads it: only "1" to "4" are slots; storing
// one reports it back and going to it later restores the stored pose, and
// any other text changes nothing and is not answered.

#include <cmath>

#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/camsim/CamSimPtz.h"

namespace jvfuzz {

int cameraPresetValue(const std::uint8_t* data, std::size_t size)
{
    std::string slot(reinterpret_cast<const char*>(data), size);
    bool valid = slot.size() == 1 && slot[0] >= '1' && slot[0] < char('1' + CamSimPtz::kPresetSlots);
    CamSimPtz ptz(true);
    ptz.setPose(30, -10, 3);
    auto stored = ptz.answer("190", Value(slot), 0);
    JV_FUZZ_CHECK(stored.has_value());
    JV_FUZZ_CHECK(valid ? *stored == Value(slot) : stored->isNil());
    ptz.setPose(-90, 40, 1);
    auto went = ptz.answer("191", Value(slot), 0);
    JV_FUZZ_CHECK(went.has_value() && (valid ? *went == Value(slot) : went->isNil()));
    auto pose = ptz.pose();
    if (valid)
        JV_FUZZ_CHECK(pose.pan == 30 && pose.tilt == -10 && pose.zoom == 3);
    else
        JV_FUZZ_CHECK(pose.pan == -90 && pose.tilt == 40 && pose.zoom == 1);
    JV_FUZZ_CHECK(ptz.describe()["presets"].count() == (valid ? 1u : 0u));
    return 0;
}

} // namespace jvfuzz
