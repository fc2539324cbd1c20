#pragma once
// UISwitch: an on/off toggle, 51 × 31 points. A tap flips it and sends
// ValueChanged; setOn does not send anything. Off, a switch with a
// background colour shows that colour as its track, edged in its tint.

#include "platform/uikit/controls/UIControl.h"

class UISwitch : public UIControl {
    JV_CLASS(UISwitch, UIControl)
public:
    UISwitch();
    explicit UISwitch(const CGRect& frame);

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    UIColorPtr onTintColor() const { return m_onTint; }
    void setOnTintColor(UIColorPtr c) { m_onTint = std::move(c); setNeedsDisplay(); }
    UIColorPtr thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(UIColorPtr c) { m_thumbTint = std::move(c); setNeedsDisplay(); }

    CGSize intrinsicContentSize() const override { return { 51, 31 }; }
    CGSize sizeThatFits(CGSize) const override { return { 51, 31 }; }
    void endTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void drawRect(const CGRect& rect) override;
    std::string visibleText() const override { return m_on ? "on" : "off"; }

private:
    bool m_on { false };
    UIColorPtr m_onTint { UIColor::colorWithHex(0x34C759) };
    UIColorPtr m_thumbTint { UIColor::whiteColor() };
};
