// The detection settings' readers of the camera's texts: the watched area
// and the daily period. Any text reads without surprises; an area read
// back writes a text that reads the same again; a period the check lets
// through ends after it begins.

#include "features/camera/settings/detect/JarvoSmartCameraDetectPeriod.h"
#include "features/camera/settings/detect/JarvoSmartCameraMotionRegion.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/camsim/CamSimDetection.h"

namespace jvfuzz {

int cameraMotionRegion(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto region = JarvoSmartCameraMotionRegion::parse(text);
    JV_FUZZ_CHECK(JarvoSmartCameraMotionRegion::parse(region.text()) == region);
    // What the camera keeps is an area the app reads the same.
    if (auto kept = CamSimDetection::parseRegion(text)) {
        JV_FUZZ_CHECK(region.x == kept->x && region.y == kept->y && region.xlen == kept->xlen && region.ylen == kept->ylen);
        JV_FUZZ_CHECK(kept->x + kept->xlen <= 100 && kept->y + kept->ylen <= 100);
    }
    return 0;
}

int cameraDetectPeriod(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parts = JarvoSmartCameraDetectPeriod::split(text);
    if (!parts)
        return 0;
    auto begin = JarvoSmartCameraDetectPeriod::minutesOf(parts->first);
    auto end = JarvoSmartCameraDetectPeriod::minutesOf(parts->second);
    auto check = JarvoSmartCameraDetectPeriod::check(parts->first, parts->second);
    if (begin && end) {
        JV_FUZZ_CHECK((check == JarvoSmartCameraDetectPeriod::Check::Ok) == (*end > *begin));
        JV_FUZZ_CHECK(JarvoSmartCameraDetectPeriod::textOf(*begin) == parts->first);
        // The camera keeps exactly the strict periods the app lets through.
        if (text.find('|') == text.rfind('|'))
            JV_FUZZ_CHECK(CamSimDetection::parsePeriod(text).has_value() == (*end > *begin));
    }
    return 0;
}

} // namespace jvfuzz
