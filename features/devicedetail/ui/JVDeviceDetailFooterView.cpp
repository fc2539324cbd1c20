/*
 * Builds the footer's single button when there is a title and keeps it fitted to the footer's
 * width. Without a title no button is made, so setting an action and laying out both turn into
 * no-ops.
 */
#include "features/devicedetail/ui/JVDeviceDetailFooterView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceDetailFooterView);

JVDeviceDetailFooterView::JVDeviceDetailFooterView(CGRect frame, const std::string& titleKey)
    : UIView(frame)
{
    if (titleKey.empty())
        return;
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setBackgroundColor(UIColor::whiteColor());
    m_button->setTitle(jv_localized(titleKey), UIControlStateNormal);
    m_button->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
    m_button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_button->setAccessibilityIdentifier("remove_dev");
    addSubview(m_button);
}

void JVDeviceDetailFooterView::setTapAction(std::function<void()> action)
{
    // With no button to press, the action is dropped, not kept for later.
    if (!m_button)
        return;
    // The block alone is held: it points back at the page weakly itself.
    if (m_token)
        m_button->removeTarget(*m_token);
    // The token identifies this handler, so the next call can remove it first and one tap never
    // runs two actions.
    m_token = m_button->addTarget([action = std::move(action)](UIControl&) {
        if (action)
            action();
    }, UIControlEventTouchUpInside);
}

void JVDeviceDetailFooterView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (m_button)
        m_button->setFrame({ 0, 10, bounds().size.width, 48 });
}
