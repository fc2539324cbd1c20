#pragma once
// JVHybridVideoPlayerView: the preview plugin's full-screen video. It fills
// the view it is shown in (the container's navigation view), plays its
// address at once (AVPlayer) and shows the pictures on black; its back
// control ("video_back") hides it. While it is up the container's back
// swipe is off: showInView saves the container's pop-gesture type and sets
// 0, hide puts the saved type back, stops the video and leaves.
//
//   m_playerView->setVideoURL(url);
//   m_playerView->showInView(container->navigationController()->view());
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class AVPlayer;
class JVHybridContainerVC;
class UIButton;
class UIImageView;

class JVHybridVideoPlayerView : public UIView {
    JV_CLASS(JVHybridVideoPlayerView, UIView)
public:
    JVHybridVideoPlayerView();

    void setContainer(const std::shared_ptr<JVHybridContainerVC>& container) { m_container = container; }
    const std::string& videoURL() const { return m_url; }
    // A new address replaces the old one and plays at once.
    void setVideoURL(const std::string& url);
    unsigned popType() const { return m_popType; }
    bool isShown() const { return m_shown; }
    const std::shared_ptr<AVPlayer>& player() const { return m_player; }

    void showInView(const std::shared_ptr<UIView>& view);
    void hide();
    void layoutSubviews() override;

private:
    std::weak_ptr<JVHybridContainerVC> m_container;
    std::string m_url;
    std::shared_ptr<AVPlayer> m_player;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIButton> m_back;
    unsigned m_popType { 0 };
    bool m_shown { false };
};
