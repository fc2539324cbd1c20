#pragma once
// JVCameraPTZControlView: the classic PTZ pad, a white sheet under the
// video that slides up 55 points into place and away below. Four arrows on
// a circle, or on short screens a row of four small arrows. A press starts
// a move and its release ends it (1 left, 2 right, 3 up, 4 down); there is
// no repeat: the owner turns the reports into the camera's commands.

#include <memory>
#include <vector>

#include "uikit/camera/ptz/JVCameraPTZArrowView.h"

class JVCameraPTZControlView;

class JVCameraPTZControlViewDelegate {
public:
    virtual ~JVCameraPTZControlViewDelegate() = default;
    virtual void ptzControlView_startPtz(JVCameraPTZControlView& pad, unsigned direction) = 0;
    virtual void ptzControlView_endPtz(JVCameraPTZControlView& pad, unsigned direction) = 0;
};

class JVCameraPTZControlView : public UIView, public JVCameraPTZArrowViewDelegate {
    JV_CLASS(JVCameraPTZControlView, UIView)
public:
    explicit JVCameraPTZControlView(const CGRect& frame);

    // Screen height less the video (16:9), bars and margins.
    static double spaceLeft();
    bool isLargeLayout() const { return m_large; }
    void show();
    void hide();
    void closeAction() { hide(); }
    double originTop() const { return m_originTop; }
    std::shared_ptr<JVCameraPTZControlViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraPTZControlViewDelegate> d);
    std::shared_ptr<UIButton> closeButton() const { return m_closeButton; }
    // Left, right, up, down (large) or the row's right, left, up, down (small).
    const std::vector<std::shared_ptr<JVCameraPTZArrowView>>& arrows() const { return m_arrows; }

    void arrowViewTouchStart(JVCameraPTZArrowView& view) override;
    void arrowViewTouchEnd(JVCameraPTZArrowView& view) override;

private:
    std::weak_ptr<JVCameraPTZControlViewDelegate> m_delegate;
    double m_originTop;
    bool m_large { true };
    bool m_attached { false };
    std::shared_ptr<UIButton> m_closeButton;
    std::vector<std::shared_ptr<JVCameraPTZArrowView>> m_arrows;
};
