/*
 * Builds, fills and lays out the rows of the "me" tab. For each row initView makes the subviews,
 * cellWillAppear fills them from the item's customData, and layoutSubviews places them by hand.
 * Taps go to the shared JVSmartUserCenterBiz, which also calls back into the entry rows for the
 * message and help centres to switch their red dots. Those rows remember the last dot state in
 * m_isRefresh, so it survives being shown again.
 */
#include "features/account/me/JVUserCenterRows.h"

#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "features/account/me/JVUserHeadImageLoader.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"

// The table builder finds these classes by name, so a row class without its registration can't be
// made.
JV_REGISTER_CLASS(JVUserAvatarTableViewCell);
JV_REGISTER_CLASS(JVUserBlackTableViewCell);
JV_REGISTER_CLASS(JVUserItemTableViewCell);

namespace {

// A new view per call, because a view can have only one superview and cells can't share it.
std::shared_ptr<UIView> selectedBackground()
{
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    return view;
}

std::shared_ptr<UIImageView> arrow()
{
    auto view = std::make_shared<UIImageView>();
    view->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    view->setContentMode(UIViewContentMode::Center);
    return view;
}

// The colour is a 0xRRGGBB number; text and frame are left to the caller.
std::shared_ptr<UILabel> label(double size, bool bold, std::uint32_t colour)
{
    auto view = std::make_shared<UILabel>();
    view->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    view->setTextColor(UIColor::colorWithHex(colour));
    return view;
}

} // namespace

void JVUserAvatarTableViewCell::initView()
{
    setSelectedBackgroundView(selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_iconView = std::make_shared<UIImageView>();
    // Half of the 57-point picture side, for a full circle; change it together with the size in
    // layoutSubviews.
    m_iconView->layer()->setCornerRadius(28.5);
    // Without clipping the picture's square corners would show past the rounded layer.
    m_iconView->setClipsToBounds(true);
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_titleLabel = label(26, true, 0x22242C);
    m_subTitleLabel = label(14, false, 0xA2A3AA);
    m_arrowImageView = arrow();
    for (const auto& view : { std::static_pointer_cast<UIView>(m_iconView), std::static_pointer_cast<UIView>(m_titleLabel),
             std::static_pointer_cast<UIView>(m_subTitleLabel), std::static_pointer_cast<UIView>(m_arrowImageView) })
        contentView()->addSubview(view);
}

void JVUserAvatarTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    // Left edge of the 8-point arrow. If the adapted length is 16, a 375-point row gives 375 - 16
    // - 8 = 351.
    double arrowX = bounds.size.width - JV_ScreenAdaptionLength(16) - 8;
    m_iconView->setFrame({ 16, (bounds.size.height - 57) / 2, 57, 57 });
    double textX = 16 + 57 + 16;
    // The text starts at 89 and stops 8 points before the arrow: 351 - 8 - 89 = 254. The clamp
    // keeps the width from going negative in a very narrow row, such as before the first real
    // layout.
    double textWidth = std::max(0.0, arrowX - 8 - textX);
    double top = (bounds.size.height - 57) / 2 + 4;
    m_titleLabel->setFrame({ textX, top, textWidth, 32 });
    m_subTitleLabel->setFrame({ textX, top + 32 + 1, textWidth, 18 });
    m_arrowImageView->setFrame({ arrowX, (bounds.size.height - 24) / 2, 8, 24 });
}

void JVUserAvatarTableViewCell::cellWillAppear()
{
    const Value& data = item()->customData();
    m_titleLabel->setText(data["nickName"].stringValue());
    m_subTitleLabel->setText(data["userName"].stringValue());
    setAccessibilityIdentifier(data["accessibilityIdentifier"].stringValue());
    contentView()->setAccessibilityIdentifier(data["accessibilityIdentifier"].stringValue());
    // The default picture serves as the placeholder while the address in headIcon loads.
    JVUserHeadImageLoader::loadInto(m_iconView, data["headIcon"].stringValue(), JVUserHeadImageLoader::defaultHeadImage());
}

void JVUserAvatarTableViewCell::didSelectRow()
{
    // The event is sent before the page opens.
    jv_userCenterEvent(JV_EVENT_10000271);
    JVSmartUserCenterBiz::sharedInstance()->gotoUserInfo();
}

// A spacer has no content of its own: clear colours let the table's background through, and no
// selection style means a tap leaves no highlight.
void JVUserBlackTableViewCell::cellWillAppear()
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void JVUserItemTableViewCell::initView()
{
    setSelectedBackgroundView(selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_iconView = std::make_shared<UIImageView>();
    m_iconView->setContentMode(UIViewContentMode::Center);
    m_titleLabel = label(16, false, 0x22242C);
    m_redPoint = std::make_shared<UIView>();
    m_redPoint->setBackgroundColor(UIColor::colorWithHex(0xFE3824));
    m_redPoint->layer()->setCornerRadius(4);
    m_redPoint->setClipsToBounds(true);
    // Starts hidden; only showDot changes it afterwards.
    m_redPoint->setHidden(true);
    m_arrowImageView = arrow();
    for (const auto& view : { std::static_pointer_cast<UIView>(m_titleLabel), std::static_pointer_cast<UIView>(m_iconView),
             m_redPoint, std::static_pointer_cast<UIView>(m_arrowImageView) })
        contentView()->addSubview(view);
}

void JVUserItemTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    double mid = bounds.size.height / 2;
    m_iconView->setFrame({ 20, mid - 12, 24, 24 });
    m_titleLabel->setFrame({ 20 + 24 + 20, mid - 11, bounds.size.width - 140, 22 });
    // With unscaled lengths a 375-point row has the title from 64 to 299, the dot from 327 to 335
    // and the arrow from 351 to 359, so none overlap.
    m_redPoint->setFrame({ bounds.size.width - JV_ScreenAdaptionLength(40) - 8, mid - 4, 8, 8 });
    m_arrowImageView->setFrame({ bounds.size.width - JV_ScreenAdaptionLength(16) - 8, mid - 12, 8, 24 });
}

Value JVUserItemTableViewCell::record() const
{
    // A cell not yet given an item yields a null Value instead of dereferencing it.
    return item() ? item()->customData()["item"] : Value();
}

bool JVUserItemTableViewCell::isMessageCenterCell() const
{
    // The route is the row's identity: the entry is recognised by its url, not by its text or
    // position.
    return record()["url"].stringValue() == JVSmartUserCenterBiz::getMessageCenterRoute();
}

bool JVUserItemTableViewCell::isHelpCenterCell() const
{
    return record()["url"].stringValue() == JVSmartUserCenterBiz::getHelpCenterRoute();
}

void JVUserItemTableViewCell::showDot(bool show)
{
    m_redPoint->setHidden(!show);
}

void JVUserItemTableViewCell::cellWillAppear()
{
    bool dotRow = isMessageCenterCell() || isHelpCenterCell();
    // A dot reported earlier comes back when the row reappears, while the dotRow test keeps it off
    // any entry that is neither centre.
    showDot(dotRow && m_isRefresh);
    auto biz = JVSmartUserCenterBiz::sharedInstance();
    // Registering here, once the item is known, lets the business object reach the cell now
    // showing this entry. The reference is weak, so the registration doesn't keep a discarded cell
    // alive.
    if (isMessageCenterCell())
        biz->setMessageDelegate(weakFromThis<JVUserItemTableViewCell>());
    if (isHelpCenterCell())
        biz->setHelpDelegate(weakFromThis<JVUserItemTableViewCell>());
    Value data = record();
    m_titleLabel->setText(data["text"].stringValue());
    setAccessibilityIdentifier(data["accessibilityIdentifier"].stringValue());
    contentView()->setAccessibilityIdentifier(data["accessibilityIdentifier"].stringValue());
    auto icon = UIImage::imageNamed("JVSmartUserCenterDefaultUISkin.bundle/images/" + data["icon"].stringValue());
    auto theme = JVTheme::theme();
    // The tint needs both an icon and a theme; with no theme the icon keeps its own colours, and
    // with no icon the view is emptied, which clears a reused cell's old picture.
    m_iconView->setImage(icon && theme ? icon->imageWithTintColor(theme->primary_button_bg_color()) : icon);
}

void JVUserItemTableViewCell::didSelectRow()
{
    // The whole record is handed over, so the business object decides where the tap leads.
    JVSmartUserCenterBiz::sharedInstance()->didSelectItem(record());
}

void JVUserItemTableViewCell::didNotifyMessageCenterRedDotRefresh(bool show)
{
    // A cell may since have been given another entry while still registered, so it checks what it
    // shows now. When signed out, the call is ignored and the dot stays as it was.
    if (!JarvoSmartUser::sharedInstance()->isLogin() || !isMessageCenterCell())
        return;
    // Remembered as well as shown, because cellWillAppear reads it the next time the row appears.
    m_isRefresh = show;
    showDot(show);
}

void JVUserItemTableViewCell::didNotifyHelpCenterRedDotRefresh(bool show)
{
    // The same guard as for the message centre, tested against the help route.
    if (!JarvoSmartUser::sharedInstance()->isLogin() || !isHelpCenterCell())
        return;
    m_isRefresh = show;
    showDot(show);
}
