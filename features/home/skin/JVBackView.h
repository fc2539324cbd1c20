#pragma once
// The see-through backdrop behind a pop-up: a touch on it runs the touch
// handler (which closes the pop-up) and then goes on as usual.
//
// Thread-safety: main thread.

#include <functional>

#include "platform/uikit/view/UIView.h"

class JVBackView : public UIView {
    JV_CLASS(JVBackView, UIView)
public:
    using UIView::UIView;

    void setTouchHandler(std::function<void()> handler) { m_touchHandler = std::move(handler); }
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

private:
    std::function<void()> m_touchHandler;
};
