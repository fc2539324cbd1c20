#pragma once

#include <cstdint>

#include "sdk/camera/framework/JVCameraDelegate.h"

namespace camerakittest {

// What the framework tells of a 160 × 90 key frame handed to the app.
inline tagJarvoVideoFrameInfo keyFrameInfo(std::uint64_t frameNumber, std::uint64_t timeMs)
{
    tagJarvoVideoFrameInfo info;
    info.width = 160;
    info.height = 90;
    info.keyFrame = 1;
    info.timeMs = timeMs;
    info.timeSeconds = timeMs / 1000;
    info.frameNumber = frameNumber;
    return info;
}

} // namespace camerakittest
