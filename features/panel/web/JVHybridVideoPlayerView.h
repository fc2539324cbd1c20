#pragma once
// JVHybridVideoPlayerView: the preview plugin's full-screen video, the UI
// kit's player (its overlay: play and pause, seek, buffering, the failure
// alert, full screen, and its back button, which hides it). While it is up
// the container's back swipe is off: showInView saves the container's
// pop-gesture type and sets 0, hide puts the saved type back, stops the
// video and leaves.
//
//   m_playerView->setVideoUrl(url);
//   m_playerView->showInView(container->navigationController()->view());
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/video/JVVideoPlayerView.h"

class JVHybridContainerVC;

class JVHybridVideoPlayerView : public JVVideoPlayerView {
    JV_CLASS(JVHybridVideoPlayerView, JVVideoPlayerView)
public:
    JVHybridVideoPlayerView();

    void setContainer(const std::shared_ptr<JVHybridContainerVC>& container) { m_container = container; }
    unsigned popType() const { return m_popType; }
    bool isShown() const { return m_shown; }

    void showInView(const std::shared_ptr<UIView>& view) override;
    void hide() override;

private:
    std::weak_ptr<JVHybridContainerVC> m_container;
    unsigned m_popType { 0 };
    bool m_shown { false };
};
