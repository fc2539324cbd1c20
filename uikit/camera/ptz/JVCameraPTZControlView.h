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

class JVCameraPTZControlView : public UIView,
                               public JVCameraPTZUpViewDelegate,
                               public JVCameraPTZDownViewDelegate,
                               public JVCameraPTZLeftViewDelegate,
                               public JVCameraPTZRightViewDelegate,
                               public JVCameraPTZSmallViewDelegate {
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
    // The large layout's arrows; null in the small one.
    const std::shared_ptr<JVCameraPTZLeftView>& leftView() const { return m_leftView; }
    const std::shared_ptr<JVCameraPTZRightView>& rightView() const { return m_rightView; }
    const std::shared_ptr<JVCameraPTZUpView>& upView() const { return m_upView; }
    const std::shared_ptr<JVCameraPTZDownView>& downView() const { return m_downView; }
    // The small layout's arrows; null in the large one.
    const std::shared_ptr<JVCameraPTZSmallView>& sLeftView() const { return m_sLeftView; }
    const std::shared_ptr<JVCameraPTZSmallView>& sRightView() const { return m_sRightView; }
    const std::shared_ptr<JVCameraPTZSmallView>& sUpView() const { return m_sUpView; }
    const std::shared_ptr<JVCameraPTZSmallView>& sDownView() const { return m_sDownView; }

    void UpViewTouchStart(JVCameraPTZUpView&) override { start(JVCameraPTZArrowView::Up); }
    void UpViewTouchEnd(JVCameraPTZUpView&) override { end(JVCameraPTZArrowView::Up); }
    void downViewTouchStart(JVCameraPTZDownView&) override { start(JVCameraPTZArrowView::Down); }
    void downViewTouchEnd(JVCameraPTZDownView&) override { end(JVCameraPTZArrowView::Down); }
    void leftViewTouchStart(JVCameraPTZLeftView&) override { start(JVCameraPTZArrowView::Left); }
    void leftViewTouchEnd(JVCameraPTZLeftView&) override { end(JVCameraPTZArrowView::Left); }
    void rightViewTouchStart(JVCameraPTZRightView&) override { start(JVCameraPTZArrowView::Right); }
    void rightViewTouchEnd(JVCameraPTZRightView&) override { end(JVCameraPTZArrowView::Right); }
    void smallViewTouchStart(JVCameraPTZSmallView& view) override { start(view.direction()); }
    void smallViewTouchEnd(JVCameraPTZSmallView& view) override { end(view.direction()); }

private:
    void start(unsigned direction);
    void end(unsigned direction);

    std::weak_ptr<JVCameraPTZControlViewDelegate> m_delegate;
    double m_originTop;
    bool m_large { true };
    bool m_attached { false };
    std::shared_ptr<UIButton> m_closeButton;
    std::vector<std::shared_ptr<JVCameraPTZArrowView>> m_arrows;
    std::shared_ptr<JVCameraPTZLeftView> m_leftView;
    std::shared_ptr<JVCameraPTZRightView> m_rightView;
    std::shared_ptr<JVCameraPTZUpView> m_upView;
    std::shared_ptr<JVCameraPTZDownView> m_downView;
    std::shared_ptr<JVCameraPTZSmallView> m_sLeftView, m_sRightView, m_sUpView, m_sDownView;
};
