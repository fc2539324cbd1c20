/*
 * Builds two tab buttons and an underline and keeps the selection in step across them. A tap goes
 * through doAction to the delegate and moves nothing here. The selection moves when
 * setSelectedIndex is called, which records the index, flips the buttons' selected states and
 * slides the underline.
 */
#include "features/camera/classic/JVCameraSegmentedControl.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraSegmentedControl);

JVCameraSegmentedControl::JVCameraSegmentedControl(const CGRect& frame)
{
    setFrame(frame);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    double half = JV_ScreenWidth() / 2;
    auto tab = [&](const char* key, const char* identifier, int tag, double x) {
        auto b = std::make_shared<UIButton>();
        b->setFrame({ x, 0, kTabWidth, kHeight });
        b->setTitle(jv_localized(key), UIControlStateNormal);
        b->setAccessibilityIdentifier(identifier);
        b->setAccessibilityLabel(jv_localized(key));
        b->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
        b->setTitleColor(JV_HexColor(0x999999), UIControlStateNormal);
        b->setTitleColor(JV_HexColor(0x333333), UIControlStateHighlighted);
        b->setTitleColor(JV_HexColor(0x333333), UIControlStateSelected);
        b->setTag(tag);
        // The tabs live inside the control; a raw pointer back is safe.
        b->addTarget([this, tag](UIControl&) { doAction(tag); }, UIControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    // On a 320-point screen half is 160, so the tabs start at 12 and 160 and meet at the centre.
    m_button1 = tab("pps_preview", "jarvo_ipc_dev_tab_preview", 1, half - kTabWidth);
    m_button2 = tab("pps_flashback", "jarvo_ipc_dev_playback", 2, half);
    m_line = std::make_shared<UIView>();
    m_line->setFrame({ 0, 38, 24, 2 });
    m_line->setBackgroundColor(JV_HexColor(0xFF2366));
    // The centre comes from the first tab, so the tabs must exist before the line is placed.
    m_line->setCenter({ m_button1->center().x, 39 });
    addSubview(m_line);
    // Matches the initial index of 1. setSelectedIndex(1) could not do this, as it returns early
    // for the index already held.
    m_button1->setSelected(true);
}

void JVCameraSegmentedControl::doAction(int tag)
{
    // A tap on the current tab is not reported.
    if (tag == m_selectedIndex)
        return;
    // With the delegate gone, a tap does nothing.
    if (auto d = m_delegate.lock())
        d->willChangeToIndex(tag);
}

void JVCameraSegmentedControl::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    if (index == 1 || index == 2) {
        m_button1->setSelected(index == 1);
        m_button2->setSelected(index == 2);
    }
    double x = index == 1 ? m_button1->center().x : m_button2->center().x;
    UIView::animateWithDuration_animations(0.3, [this, x] { m_line->setCenter({ x, m_line->center().y }); });
}
