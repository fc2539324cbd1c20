#pragma once
// JVTimerListEmptyView: what the timer list shows instead of rows when a
// device has no timers: an icon, "no timers" and an add button, which asks
// the delegate for a new timer.
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIButton;

class JVTimerListEmptyViewDelegate {
public:
    virtual ~JVTimerListEmptyViewDelegate() = default;
    virtual void addBtnPressed() = 0;
};

class JVTimerListEmptyView : public UIView {
    JV_CLASS(JVTimerListEmptyView, UIView)
public:
    // Always as wide as the screen and 160 high, whatever frame it is given.
    static std::shared_ptr<JVTimerListEmptyView> make();

    void setDelegate(std::weak_ptr<JVTimerListEmptyViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIButton> addButton() const { return m_addButton; }

private:
    void build();

    std::weak_ptr<JVTimerListEmptyViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_addButton;
};
