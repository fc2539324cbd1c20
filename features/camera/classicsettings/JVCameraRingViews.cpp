/*
 * Builds the ring unit page's views with frames worked out once, in the constructors, from the
 * given frame or the screen width; nothing here lays them out again later. Taps and slider moves
 * leave through a weak delegate or a handler, and no view touches the camera itself. The cells'
 * contents are sized for rows 50 points high, the height the setting view gives its table.
 */
#include "features/camera/classicsettings/JVCameraRingViews.h"

#include <algorithm>
#include <cmath>

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraRingViewCell);
JV_REGISTER_CLASS(JVCameraRingUnbindCell);

JVCameraRingEmptyView::JVCameraRingEmptyView(const CGRect& frame)
{
    setFrame(frame);
    double w = frame.size.width, h = frame.size.height;
    m_icon = std::make_shared<UIImageView>(ipc_setting_imageNamed("jv_camera_ring_icon"));
    // Icon, line and button with their gaps take 59 + 6 + 20 + 24 + 32 = 141 points, so taking 140
    // off the height centres the group. With h at 600 the icon starts at 230 and the button ends
    // at 371.
    m_icon->setFrame(CGRect { (w - 48) / 2, (h - 140) / 2, 48, 59 });
    m_title = std::make_shared<UILabel>(CGRect { 0, m_icon->frame().maxY() + 6, w, 20 });
    m_title->setText(jv_localized("ipc_settings_ring_empty"));
    m_title->setFont(UIFont::systemFontOfSize(12));
    m_title->setTextColor(JV_HexColor(0xA2A3AA));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_pair = std::make_shared<UIButton>();
    m_pair->setBackgroundColor(JV_HexColor(0x1585FB));
    m_pair->layer()->setCornerRadius(4);
    m_pair->setTitle(jv_localized("ipc_setting_ring_add"), UIControlStateNormal);
    m_pair->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_pair->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    // 80 wide, or as wide as its title needs: a cut "Add… ime" says nothing.
    double titleWidth = m_pair->titleLabel()->sizeThatFits(CGSize { w, 32 }).width;
    // With w at 375, a 50-point title gives 74 and so the minimum of 80, a 70.2-point title gives
    // 71 + 24 = 95, and a very long one stops at 343, which leaves 16 points at each side.
    double buttonWidth = std::min(w - 32, std::max(80.0, std::ceil(titleWidth) + 24));
    m_pair->setFrame(CGRect { (w - buttonWidth) / 2, m_title->frame().maxY() + 24, buttonWidth, 32 });
    m_pair->addTarget([this](UIControl&) {
        if (auto d = m_delegate.lock())
            d->didClickedPair(*this);
    }, UIControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_title, m_pair })
        addSubview(part);
}

JVCameraRingViewCell::JVCameraRingViewCell()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(UIColor::whiteColor());
    double w = JV_ScreenWidth();
    m_low = std::make_shared<UIImageView>(ipc_setting_imageNamed("jv_camera_ring_low"));
    m_low->setFrame(CGRect { 15, 13, 24, 24 });
    m_high = std::make_shared<UIImageView>(ipc_setting_imageNamed("jv_camera_ring_high"));
    m_high->setFrame(CGRect { w - 39, 13, 24, 24 });
    m_slider = std::make_shared<UISlider>();
    // Runs from 48 to w - 48, 9 points clear of the icon on either side.
    m_slider->setFrame(CGRect { 48, 0, w - 96, 50 });
    m_slider->setMinimumValue(1);
    m_slider->setMaximumValue(100);
    m_slider->setMinimumTrackTintColor(JV_HexColor(0x0076FF));
    m_slider->setMaximumTrackTintColor(JV_HexColor(0xB7B7B7));
    // Only when the finger lifts, not while dragging.
    m_slider->addTarget([this](UIControl&) { sliderAction(); }, UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_low, m_high, m_slider })
        contentView()->addSubview(part);
}

void JVCameraRingViewCell::setVolume(int volume) { m_slider->setValue(float(volume)); }

void JVCameraRingViewCell::sliderAction()
{
    // The fraction is dropped, so 40.9 is reported as 40. With no handler set the move goes
    // unreported.
    if (m_handler)
        m_handler(int(m_slider->value()));
}

JVCameraRingUnbindCell::JVCameraRingUnbindCell()
{
    // Takes away only the highlight; a tap on the row still reaches the table's delegate.
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(UIColor::whiteColor());
    m_unbind = std::make_shared<UILabel>(CGRect { 0, 0, JV_ScreenWidth(), 50 });
    m_unbind->setText(jv_localized("ipc_setting_ring_remove"));
    m_unbind->setFont(UIFont::systemFontOfSize(16));
    m_unbind->setTextColor(JV_HexColor(0xA2A3AA));
    m_unbind->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(m_unbind);
}
