#pragma once
// ATGestureLockView: the grid a user draws an unlock pattern on (by default
// nine nodes, three to a row). It marks the nodes the finger enters, draws a
// line through them and, when the finger lifts, reports the pattern as the
// touched node indices joined by "," ("0,3,6,7,8"); each node at most once.
// showErrorView shows a rejected pattern for one second (platform clock),
// during which touches are ignored. It knows nothing of stored patterns.
//
// Nodes are custom buttons (tag 20 + index) held in contentView, which sits
// inside the bounds by contentInsets; their look follows the control state:
// normal = idle, selected = in the pattern, highlighted = in error. The
// grid is spread over the content view: a grid of fewer than two columns or
// two rows has no gap on that axis and starts at the content view's origin.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/geometry/UIEdgeInsets.h"
#include "platform/uikit/view/UIView.h"

class ATGestureLockView;
class UIButton;
class UIImage;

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

    std::uint64_t numberOfGestureNodes() const { return m_numberOfNodes; }
    // Rebuilds the nodes (idle) when the count changes.
    void setNumberOfGestureNodes(std::uint64_t count);
    std::uint64_t gestureNodesPerRow() const { return m_perRow; }
    void setGestureNodesPerRow(std::uint64_t perRow);

    // Each grows buttonSize to the image's size (never shrinks it) and puts
    // the image on every node for its state.
    void setNormalGestureNodeImage(std::shared_ptr<UIImage> image);
    void setSelectedGestureNodeImage(std::shared_ptr<UIImage> image);
    void setErrorGestureNodeImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> normalGestureNodeImage() const { return m_normalImage; }
    std::shared_ptr<UIImage> selectedGestureNodeImage() const { return m_selectedImage; }
    std::shared_ptr<UIImage> errorGestureNodeImage() const { return m_errorImage; }

    UIColorPtr lineColor() const { return m_lineColor; }
    void setLineColor(UIColorPtr colour);
    UIColorPtr errorLineColor() const { return m_errorLineColor; }
    void setErrorLineColor(UIColorPtr colour);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    UIEdgeInsets contentInsets() const { return m_contentInsets; }
    void setContentInsets(UIEdgeInsets insets);
    CGSize buttonSize() const { return m_buttonSize; }
    void setButtonSize(CGSize size);

    void showErrorView(const std::string& passcode);
    bool isErrorView() const { return m_isErrorView; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    // The centre of node `index` in this view's coordinates (tests draw with it).
    CGPoint nodeCenter(std::size_t index) const;

    static std::shared_ptr<UIImage> imageWithColor(const UIColorPtr& colour, CGSize size);

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

private:
    enum class NodeState { Idle, Selected, Error };
    void setState(UIButton& node, NodeState state);
    std::shared_ptr<UIButton> buttonContainsThePoint(CGPoint pointInContent) const;
    CGPoint pointInContent(const std::vector<std::shared_ptr<UITouch>>& touches) const;
    std::string passcode() const;
    void finish(bool cancelled);
    void growButtonSize(const std::shared_ptr<UIImage>& image);

    std::weak_ptr<ATGestureLockViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_contentView;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    std::vector<std::shared_ptr<UIButton>> m_selected;
    std::uint64_t m_numberOfNodes { 0 };
    std::uint64_t m_perRow { 3 };
    std::shared_ptr<UIImage> m_normalImage, m_selectedImage, m_errorImage;
    UIColorPtr m_lineColor;
    UIColorPtr m_errorLineColor;
    double m_lineWidth { 16 };
    UIEdgeInsets m_contentInsets;
    CGSize m_buttonSize { 60, 60 };
    std::optional<CGPoint> m_tracked;
    bool m_isErrorView { false };
};
