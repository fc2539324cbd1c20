/*
 * Draws a pill with a name and a down arrow, and passes taps on to a stored block. Setting the
 * name only asks for a new layout; the layout pass then picks the type size from the current
 * bounds.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailButton.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailButton);

JVDeviceSyncDetailButton::JVDeviceSyncDetailButton()
    : m_nameLabel(std::make_shared<UILabel>())
    , m_arrowImageView(std::make_shared<UIImageView>())
{
    auto theme = JVTheme::theme();
    setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x097FFF));
    layer()->setCornerRadius(15);
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
    m_nameLabel->setFont(UIFont::boldSystemFontOfSize(12));
    m_nameLabel->setTextColor(UIColor::whiteColor());
    m_arrowImageView->setImage(UIImage::imageNamed("JVDeviceSyncModule.bundle/jv_device_sync_arrow_down"));
    addSubview(m_nameLabel);
    addSubview(m_arrowImageView);
    // The recogniser is the button's own; its action goes with the button.
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
        // The block is read at each tap, so it may be set or replaced after construction; a tap
        // without one does nothing.
        if (m_tap)
            m_tap();
    }));
}

void JVDeviceSyncDetailButton::setNameText(const std::string& text)
{
    m_nameLabel->setText(text);
    setNeedsLayout();
}

void JVDeviceSyncDetailButton::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    const double arrow = 8;
    const double width = std::max(0.0, b.size.width - 2 * 14 - arrow);
    // A name a little too long for the button takes a smaller type before
    // it would be cut short.
    for (double size = 12; size >= 9; --size) {
        // Each layout starts again at 12, so a short name after a long one returns to full size.
        // If even 9 is too wide, the name stays at 9.
        m_nameLabel->setFont(UIFont::boldSystemFontOfSize(size));
        if (m_nameLabel->sizeThatFits({ 1e6, 18 }).width <= width)
            break;
    }
    m_nameLabel->setFrame({ 14, b.size.height / 2 - 9, width, 18 });
    // The arrow starts where the label ends: in a button 91 wide, the label runs from 14 to 69 and
    // the arrow from 69 to 77.
    m_arrowImageView->setFrame({ b.size.width - 18 - arrow / 2, b.size.height / 2 - 2.5, arrow, 5 });
}
