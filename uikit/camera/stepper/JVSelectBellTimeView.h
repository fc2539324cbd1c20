#pragma once
// JVSelectBellTimeView: minus, value and plus for how many seconds a
// doorbell's chime rings, 5 to 30 s by the buttons (a value set outside
// that range can only move towards it). Every change made with the buttons
// is told to the delegate; setTime tells nothing.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

class JVSelectBellTimeViewDelegate {
public:
    virtual ~JVSelectBellTimeViewDelegate() = default;
    virtual void didSelectTime(unsigned long seconds) = 0;
};

class JVSelectBellTimeView : public UIView {
    JV_CLASS(JVSelectBellTimeView, UIView)
public:
    static constexpr unsigned long kMinimum = 5;
    static constexpr unsigned long kMaximum = 30;

    explicit JVSelectBellTimeView(const CGRect& frame = CGRect::make(0, 0, 160, 40));

    void setTime(unsigned long seconds);
    unsigned long getTime() const { return m_second; }
    std::shared_ptr<JVSelectBellTimeViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVSelectBellTimeViewDelegate> d);
    void minusAction();
    void plusAction();

    std::shared_ptr<UIButton> minusButton() const { return m_minus; }
    std::shared_ptr<UIButton> plusButton() const { return m_plus; }
    std::shared_ptr<UILabel> minLabel() const { return m_label; }

private:
    void showValue();
    void attach();

    unsigned long m_second { 1 };
    std::weak_ptr<JVSelectBellTimeViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_minus;
    std::shared_ptr<UIButton> m_plus;
    std::shared_ptr<UILabel> m_label;
    bool m_attached { false };
};
