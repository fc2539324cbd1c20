#pragma once
// Counts the first frames a camera object reports.

#include "sdk/camera/kit/camera/JarvoSmartCamera.h"

class FirstFrameCounter : public JarvoSmartCameraObserver {
public:
    int count { 0 };
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr&) override { ++count; }
};
