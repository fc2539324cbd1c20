#pragma once
// A pan that begins only when the touch goes down near one edge of the
// recognizer's view and moves away from it (the back swipe of
// navigation controllers).

#include "platform/uikit/gestures/UIPanGestureRecognizer.h"

enum UIRectEdgeMask : unsigned { UIEdgeLeft = 2, UIEdgeRight = 8 };

class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
    JV_CLASS(UIScreenEdgePanGestureRecognizer, UIPanGestureRecognizer)
public:
    using UIPanGestureRecognizer::UIPanGestureRecognizer;

    // How close to the edge a touch must begin, in points.
    static constexpr double kEdgeWidth = 24;

    // UIRectEdgeLeft (2) or UIRectEdgeRight (8).
    unsigned edges() const { return m_edges; }
    void setEdges(unsigned edges) { m_edges = edges; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;

protected:
    bool shouldBegin(CGPoint translationInWindow) const override;

private:
    unsigned m_edges { UIEdgeLeft };
};
