/*
 * Declares a bar that shows one text between two buttons, and the interface with one callback for
 * each part that can be pressed. The bar refers to its delegate weakly, so the delegate may own
 * the bar without a reference cycle, but something else must keep the delegate alive.
 */
#pragma once
// JVCameraCalendarSelectView: the classic panel's day bar, the current day
// as a tappable title between a left and a right arrow that touch it.

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraCalendarSelectViewDelegate {
public:
    virtual ~JVCameraCalendarSelectViewDelegate() = default;
    virtual void didPressPreviousButton() = 0;
    virtual void didPressNextButton() = 0;
    virtual void didPressTitle() = 0;
};

class JVCameraCalendarSelectView : public UIView {
    JV_CLASS(JVCameraCalendarSelectView, UIView)
public:
    explicit JVCameraCalendarSelectView(const CGRect& frame = {});
    void setItem(const std::string& text);
    // Locks the weak reference, so the result is null when no delegate was set or when it has
    // since been destroyed.
    std::shared_ptr<JVCameraCalendarSelectViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraCalendarSelectViewDelegate> d);
    std::shared_ptr<UIButton> leftButton() const { return m_leftButton; }
    std::shared_ptr<UIButton> rightButton() const { return m_rightButton; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

private:
    std::weak_ptr<JVCameraCalendarSelectViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_leftButton;
    std::shared_ptr<UIButton> m_rightButton;
    std::shared_ptr<UILabel> m_titleLabel;
    bool m_attached { false };
};
