#pragma once
// JVUserCenterRedPointView: the "me" tab's badge, an 8-point red dot 5
// points right of the tab button's centre and 5 below its top. "show" and
// "hidden" show and hide it; any other value leaves it as it is.

#include "modulekit/tabbar/JVTabBarCustomBadgeProtocol.h"
#include "platform/uikit/view/UIView.h"

class JVUserCenterRedPointView : public UIView, public JVTabBarCustomBadgeProtocol {
    JV_CLASS(JVUserCenterRedPointView, UIView)
public:
    explicit JVUserCenterRedPointView(const CGRect& frame = { 0, 0, 8, 8 });

    bool respondsToSetBadgeValue() const override { return true; }
    void jv_setBadgeValue(const std::optional<std::string>& badge, const std::shared_ptr<JVTabItemAttribute>& item) override;

    CGPoint originLocation() const override { return m_originLocation; }
    void setOriginLocation(CGPoint origin) { m_originLocation = origin; }
    CGSize offset() const override { return m_offset; }
    void setOffset(CGSize offset) { m_offset = offset; }

private:
    CGPoint m_originLocation { 0.5, 0 };
    CGSize m_offset { 5, 5 };
};
