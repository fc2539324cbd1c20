/*
 * Creates the badge lazily, so a row that never gets a count other than 0 carries no badge views.
 * setBadgeNumber builds it if needed, fills it and requests a layout pass, and layoutSubviews then
 * places it.
 */
#include "features/camera/settings/JarvoSmartCameraBadgeTableViewCell.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartCameraBadgeTableViewCell);

JarvoSmartCameraBadgeTableViewCell::JarvoSmartCameraBadgeTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JarvoSmartCameraTableViewCell(style, std::move(reuseIdentifier))
{
}

void JarvoSmartCameraBadgeTableViewCell::setBadgeNumber(std::int32_t number)
{
    if (number == 0) {
        if (m_badgeView)
            m_badgeView->setHidden(true);
        return;
    }
    jv_setupBadgeView();
    m_badgeView->setHidden(false);
    m_badgeLabel->setText(std::to_string(number));
}

void JarvoSmartCameraBadgeTableViewCell::jv_setupBadgeView()
{
    if (!m_badgeView) {
        m_badgeView = std::make_shared<UIView>();
        m_badgeView->setBackgroundColor(JV_HexColor(0xFF5D3B));
        // Half of 20 gives a radius of 10, which turns the square into a circle.
        m_badgeView->layer()->setCornerRadius(kBadgeSize / 2);
        m_badgeView->setClipsToBounds(true);
        m_badgeView->setHidden(true);
        m_badgeLabel = std::make_shared<UILabel>();
        m_badgeLabel->setTextColor(UIColor::whiteColor());
        m_badgeLabel->setFont(UIFont::systemFontOfSize(12));
        m_badgeLabel->setTextAlignment(NSTextAlignment::Center);
        m_badgeView->addSubview(m_badgeLabel);
        contentView()->addSubview(m_badgeView);
    }
    // Requested even when the badge already exists, so its place is worked out again for the
    // current accessory.
    setNeedsLayout();
}

void JarvoSmartCameraBadgeTableViewCell::prepareForReuse()
{
    JarvoSmartCameraTableViewCell::prepareForReuse();
    if (m_badgeView)
        m_badgeView->setHidden(true);
}

void JarvoSmartCameraBadgeTableViewCell::layoutSubviews()
{
    JarvoSmartCameraTableViewCell::layoutSubviews();
    if (!m_badgeView)
        return;
    // The accessory counts only while it sits in a superview. Without one, a row 375 wide and 48
    // high puts the badge at x 345 to 365 and y 14 to 34.
    double right = jv_accessoryView() && jv_accessoryView()->superview() ? jv_accessoryView()->frame().origin.x - 10
                                                                         : bounds().size.width - 10;
    double h = contentView()->bounds().size.height;
    m_badgeView->setFrame({ right - kBadgeSize, (h - kBadgeSize) / 2, kBadgeSize, kBadgeSize });
    m_badgeLabel->setFrame(m_badgeView->bounds());
    contentView()->bringSubviewToFront(m_badgeView.get());
}
