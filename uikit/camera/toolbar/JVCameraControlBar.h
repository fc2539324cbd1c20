#pragma once
// JVCameraControlBar: square buttons as high as the bar, each centred in
// its own width/n cell (the playback and cloud pages).

#include "uikit/camera/toolbar/JVCameraBaseToolBar.h"

class JVCameraControlBar : public JVCameraBaseToolBar {
    JV_CLASS(JVCameraControlBar, JVCameraBaseToolBar)
public:
    using JVCameraBaseToolBar::JVCameraBaseToolBar;
    void layoutSubviews() override;
};
