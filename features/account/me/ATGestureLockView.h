#pragma once
// ATGestureLockView: the grid a user draws an unlock pattern on (nine
// nodes, three to a row). It marks the nodes the finger enters, draws a
// line through them and, when the finger lifts, reports the pattern as the
// touched node indices joined by "," ("0,3,6,7,8"); each node at most once.
// showErrorView shows a rejected pattern for one second (platform clock),
// during which touches are ignored.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"

class ATGestureLockView;
class UIImageView;

class ATGestureLockViewDelegate {
public:
    virtual ~ATGestureLockViewDelegate() = default;
    virtual void gestureLockView_didBeginWithPasscode(ATGestureLockView&, const std::string&) {}
    virtual void gestureLockView_didEndWithPasscode(ATGestureLockView&, const std::string&) {}
    virtual void gestureLockView_didCanceledWithPasscode(ATGestureLockView&, const std::string&) {}
};

class ATGestureLockView : public UIView {
    JV_CLASS(ATGestureLockView, UIView)
public:
    static constexpr int kTagBase = 20;
    static constexpr double kErrorSeconds = 1.0;

    explicit ATGestureLockView(const CGRect& frame = {});

    void setDelegate(std::weak_ptr<ATGestureLockViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void setLineColor(UIColorPtr colour) { m_lineColor = std::move(colour); }
    void setErrorLineColor(UIColorPtr colour) { m_errorLineColor = std::move(colour); }
    void setLineWidth(double width) { m_lineWidth = width; }
    void setNodeColors(UIColorPtr normal, UIColorPtr selected, UIColorPtr error);

    void showErrorView(const std::string& passcode);
    bool isErrorView() const { return m_isErrorView; }
    const std::vector<std::shared_ptr<UIImageView>>& buttons() const { return m_buttons; }
    // The centre of node `index` in this view's coordinates (tests draw with it).
    CGPoint nodeCenter(std::size_t index) const;

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

private:
    enum class NodeState { Idle, Selected, Error };
    void setState(std::size_t index, NodeState state);
    std::optional<std::size_t> nodeAt(CGPoint point) const;
    std::string passcode() const;
    void finish(bool cancelled);

    std::weak_ptr<ATGestureLockViewDelegate> m_delegate;
    std::vector<std::shared_ptr<UIImageView>> m_buttons;
    std::vector<std::size_t> m_selected;
    std::shared_ptr<UIImage> m_normalImage, m_selectedImage, m_errorImage;
    UIColorPtr m_lineColor;
    UIColorPtr m_errorLineColor;
    double m_lineWidth { 4 };
    CGSize m_buttonSize { 60, 60 };
    std::optional<CGPoint> m_tracked;
    bool m_isErrorView { false };
};
