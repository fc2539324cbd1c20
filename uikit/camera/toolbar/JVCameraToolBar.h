#pragma once
// JVCameraToolBar: the live page's row with a raised 86 × 86 middle button
// carrying the talk animation; the others share the rest of the width,
// 69 high from y 17. The middle index is ceil(n / 2) − 1.

#include "uikit/camera/toolbar/JVCameraBaseToolBar.h"
#include "uikit/camera/toolbar/JVCameraTalkAnimatingView.h"

class UIImageView;

class JVCameraToolBar : public JVCameraBaseToolBar {
    JV_CLASS(JVCameraToolBar, JVCameraBaseToolBar)
public:
    explicit JVCameraToolBar(const CGRect& frame = {});

    void setItems(std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> items) override;
    void enableButton_atIndex(bool enabled, long index) override;
    void enableAllButton(bool enabled) override;
    void startTalkAnimating() { animatingView()->start(); }
    void stopTalkAnimating() { animatingView()->stop(); }
    long middleIndex() const;
    std::shared_ptr<JVCameraTalkAnimatingView> animatingView();
    // For the owner to place behind the bar.
    std::shared_ptr<UIImageView> backgroundView();
    // Screen wide, the bar's height: a band from y 18 and a bump of radius
    // 43 behind the middle button, in 0x2F333F.
    UIImagePtr toolBarBackgroundImage() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<JVCameraTalkAnimatingView> m_animatingView;
    std::shared_ptr<UIImageView> m_backgroundView;
};
