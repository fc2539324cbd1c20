#pragma once
// JVCameraDirectionGuideControlView: the round PTZ pad of the landscape
// controls. Four invisible 60 x 60 touch areas over the pad picture (tags
// 1 right, 2 left, 4 up, 8 down); pressing one lights its quarter and
// starts a move that way, lifting (inside or outside) stops it.
//
// JVCameraGuideView: the first-use picture that explains the video
// gestures; it stays until tapped.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIView.h"

class JVCameraDirectionGuideControlViewDelegate {
public:
    virtual ~JVCameraDirectionGuideControlViewDelegate() = default;
    virtual void startWithDirection(unsigned direction) { (void)direction; }
    virtual void stop() { }
};

class JVCameraDirectionGuideControlView : public UIView {
    JV_CLASS(JVCameraDirectionGuideControlView, UIView)
public:
    static constexpr double kPadSize = 120;
    static constexpr double kAreaSize = 60;

    explicit JVCameraDirectionGuideControlView(const CGRect& frame = {});
    void setDelegate(std::weak_ptr<JVCameraDirectionGuideControlViewDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<JVCameraDirectionGuideControlViewDelegate> delegate() const { return m_delegate.lock(); }

    void disableDirection(unsigned direction);
    void enableAllDirection();
    void layoutSubviews() override;

    // In the order right, left, up, down.
    const std::vector<std::shared_ptr<UIButton>>& directionButtons() const { return m_buttons; }
    const std::shared_ptr<UIImageView>& panelView() const { return m_panel; }
    const std::shared_ptr<UIImageView>& highlightImage() const { return m_highlight; }

private:
    void setupButtons();
    void pressed(unsigned direction);
    void released();

    std::weak_ptr<JVCameraDirectionGuideControlViewDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_panel;
    std::shared_ptr<UIImageView> m_highlight;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};

class JVCameraGuideView : public UIView {
    JV_CLASS(JVCameraGuideView, UIView)
public:
    explicit JVCameraGuideView(const CGRect& frame = {});
    void showInView(const std::shared_ptr<UIView>& view);
    void tapAction();
    const std::shared_ptr<UIImageView>& guideImageView() const { return m_image; }

private:
    std::shared_ptr<UIImageView> m_image;
};
