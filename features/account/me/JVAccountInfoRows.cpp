/*
 * Fills and lays out the rows of the account pages. Most rows derive from JVAccountInfoViewCell:
 * its initView makes a title, a value and an arrow, each row's cellWillAppear passes its texts to
 * fill, and layoutSubviews then shares out the width. Values come either from the shared
 * JarvoSmartUser or from the custom data the page attached to the row's item, so reloading the
 * table is enough to show a change in the user. The head-portrait row stands apart, with its own
 * views and a chain from tap to action sheet, album, upload and refreshed picture.
 */
#include "features/account/me/JVAccountInfoRows.h"

#include "features/account/me/JVUserCenterEvents.h"
#include "features/account/me/JVUserHeadImageLoader.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/avatar/JVAvatarAlbumFlow.h"
#include "uikit/avatar/JVAvatarAlbumViewController.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVAccountInfoViewCell);
JV_REGISTER_CLASS(JVAccountInfoNickViewCell);
JV_REGISTER_CLASS(JVAccountInfoTempUnitViewCell);
JV_REGISTER_CLASS(JVAccountInfoTimeZoneViewCell);
JV_REGISTER_CLASS(JVAccountSecurityTableViewCell);
JV_REGISTER_CLASS(JVAccountInfoAccountViewCell);
JV_REGISTER_CLASS(JVAccountInfoHeadViewCell);
JV_REGISTER_CLASS(JVAccountInfoRegionViewCell);
JV_REGISTER_CLASS(JVAccountInfoPwdViewCell);
JV_REGISTER_CLASS(JVAccountInfoGestureViewCell);
JV_REGISTER_CLASS(JVAccountInfoCloseViewCell);

namespace {

// Takes a pointer to a JVTheme getter so one helper serves every colour; a missing theme or a null
// colour gives the fallback. Rows call it in initView, so the colour is picked once per cell, not
// at each appearance.
UIColorPtr themeColor(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback)
{
    auto theme = JVTheme::theme();
    auto colour = theme ? ((*theme).*getter)() : nullptr;
    return colour ? colour : UIColor::colorWithHex(fallback);
}

// Makes a new view on each call because a view can sit in only one parent, so rows cannot share
// one.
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


} // namespace

// Must run before fill or layoutSubviews, as both use these views without a null check.
void JVAccountInfoViewCell::initView()
{
    setSelectedBackgroundView(selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextColor(themeColor(&JVTheme::list_primary_color, 0x22242C));
    m_rightLabel = std::make_shared<UILabel>();
    m_rightLabel->setFont(UIFont::systemFontOfSize(15));
    m_rightLabel->setTextAlignment(NSTextAlignment::Right);
    m_rightLabel->setTextColor(themeColor(&JVTheme::list_secondary_color, 0x999999));
    m_arrowImageView = arrow();
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_rightLabel);
    contentView()->addSubview(m_arrowImageView);
}

// Centres everything vertically and gives the value whatever the title leaves. At 375 by 56 with a
// title 80 wide: the arrow starts at 351, the title covers 16 to 96, and the value runs from 106
// to 343, so it is 237 wide.
void JVAccountInfoViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    double mid = bounds.size.height / 2;
    double arrowX = bounds.size.width - 16 - 8;
    m_arrowImageView->setFrame({ arrowX, mid - 12, 8, 24 });
    // A long title stops at 60% of the row (225 of 375) so that the value keeps some room.
    double titleWidth = std::min(m_titleLabel->sizeThatFits({ bounds.size.width, 22 }).width, bounds.size.width * 0.6);
    m_titleLabel->setFrame({ 16, mid - 11, titleWidth, 22 });
    // With the arrow hidden the value reaches the right margin, 359 instead of 343 at width 375.
    double right = m_arrowImageView->isHidden() ? bounds.size.width - 16 : arrowX - 8;
    double left = 16 + titleWidth + 10;
    // A very narrow row can make the difference negative: at width 100 with the title at its cap
    // of 60, left is 86 and right is 68. The clamp turns that into an empty label.
    m_rightLabel->setFrame({ left, mid - 11, std::max(0.0, right - left), 22 });
}

// Sets every varying part on each call, so a cell shown again for other data keeps no old text,
// arrow or identifier. The layout request is needed because both the title's width and the arrow's
// visibility feed the frames.
void JVAccountInfoViewCell::fill(const std::string& title, const std::string& value, bool showArrow,
    const std::string& identifier)
{
    m_titleLabel->setText(title);
    m_rightLabel->setText(value);
    m_arrowImageView->setHidden(!showArrow);
    setAccessibilityIdentifier(identifier);
    contentView()->setAccessibilityIdentifier(identifier);
    setNeedsLayout();
}

// Reads the row's item, which must therefore be attached before the cell appears.
void JVAccountInfoViewCell::cellWillAppear()
{
    const Value& data = item()->customData();
    fill(data["title"].stringValue(), data["rightTitle"].stringValue(), data["arrow"].boolValue(),
        data["identifier"].stringValue());
}

void JVAccountInfoNickViewCell::cellWillAppear()
{
    std::string nickname = JarvoSmartUser::sharedInstance()->nickname();
    fill(jv_localized("jv_add_share_nickname"), nickname.empty() ? jv_localized("click_set_neekname") : nickname, true,
        "center_nickname");
}

void JVAccountInfoTempUnitViewCell::cellWillAppear()
{
    // Unit 1 shows Celsius and any other value shows Fahrenheit. The literals are split after the
    // degree sign's two UTF-8 bytes because C and F are hex digits: written together, the compiler
    // would read them as part of the \xB0 escape.
    fill(jv_localized("temperature_unit"), JarvoSmartUser::sharedInstance()->tempUnit() == 1 ? "\xC2\xB0" "C" : "\xC2\xB0" "F",
        true, "center_temp");
}

void JVAccountInfoTimeZoneViewCell::cellWillAppear()
{
    // The page passes null when it has no display text for the zone. Null, a non-string and an
    // empty string all end in the "not set" text.
    const Value& display = item()->customData()["display"];
    fill(jv_localized("jv_personalcenter_time_zone"),
        display.isString() && !display.stringValue().empty() ? display.stringValue() : jv_localized("jv_gesture_not_set"),
        true, "center_timezone");
    // Replaces the themed colour that initView gave the value label, so this row's value is the
    // same grey under any theme.
    m_rightLabel->setTextColor(UIColor::colorWithHex(0x999999));
}

void JVAccountSecurityTableViewCell::cellWillAppear()
{
    fill(jv_localized("account_security"), "", true, "center_account");
}

// The arrow appears only while no phone number is bound: an empty number gives the "never bind"
// text with an arrow, a bound one is shown without it.
void JVAccountInfoAccountViewCell::cellWillAppear()
{
    std::string phone = JarvoSmartUser::sharedInstance()->phoneNumber();
    fill(jv_localized("phone_number"), phone.empty() ? jv_localized("never_bind") : phone, phone.empty(), "center_account");
}

void JVAccountInfoRegionViewCell::cellWillAppear()
{
    fill(jv_localized("set_center_account"), item()->customData()["region"].stringValue(), false, "me_area");
}

// Runs the base layout first, then overwrites both label frames with a different split. The
// title's cap is the row less its margins and the gap, not 60%: at width 375 that is 333. A title
// 300 wide leaves the region text 326 to 359, and a title at the cap leaves it nothing. The arrow
// is not counted, since this row's fill hides it.
void JVAccountInfoRegionViewCell::layoutSubviews()
{
    JVAccountInfoViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    double mid = bounds.size.height / 2;
    double right = bounds.size.width - 16;
    double titleWidth = std::min(m_titleLabel->sizeThatFits({ bounds.size.width, 22 }).width, std::max(0.0, right - 16 - 10));
    m_titleLabel->setFrame({ 16, mid - 11, titleWidth, 22 });
    double left = 16 + titleWidth + 10;
    m_rightLabel->setFrame({ left, mid - 11, std::max(0.0, right - left), 22 });
}

void JVAccountInfoPwdViewCell::cellWillAppear() { fill(jv_localized("jv_change_login_keyword"), "", true, "center_changepw"); }

// The "type" in the row data picks the texts. Only "setting" shows a value, the "not set" text; an
// unknown or empty type gives a blank row that still has its arrow and identifier.
void JVAccountInfoGestureViewCell::cellWillAppear()
{
    std::string type = item()->customData()["type"].stringValue();
    if (type == "change")
        fill(jv_localized("jv_change_gesture"), "", true, "center_gesture");
    else if (type == "setting")
        fill(jv_localized("jv_profile_gesture"), jv_localized("jv_gesture_not_set"), true, "center_gesture");
    else
        fill("", "", true, "center_gesture");
    m_rightLabel->setTextColor(UIColor::colorWithHex(0x999999));
}

void JVAccountInfoCloseViewCell::cellWillAppear() { fill(jv_localized("terminate_account"), "", true, "center_blockup"); }

void JVAccountInfoHeadViewCell::initView()
{
    setSelectedBackgroundView(selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextColor(themeColor(&JVTheme::list_primary_color, 0x22242C));
    m_label->setText(jv_localized("head_icon"));
    m_iconView = std::make_shared<UIImageView>();
    // Half of the 36-point side set in layoutSubviews, which makes the picture a circle; change
    // the two together. Clipping is needed too, because an aspect-fill image can extend past the
    // view's bounds.
    m_iconView->layer()->setCornerRadius(18);
    m_iconView->setClipsToBounds(true);
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_arrowImageView = arrow();
    contentView()->addSubview(m_label);
    contentView()->addSubview(m_iconView);
    contentView()->addSubview(m_arrowImageView);
}

// Places views from the right edge inwards. At width 375 the arrow starts at 351 and the picture
// at 307, and the label takes 16 to 297, stopping 10 short of the picture.
void JVAccountInfoHeadViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    double mid = bounds.size.height / 2;
    double arrowX = bounds.size.width - 16 - 8;
    m_arrowImageView->setFrame({ arrowX, mid - 12, 8, 24 });
    double iconX = arrowX - 8 - 36;
    m_iconView->setFrame({ iconX, mid - 18, 36, 36 });
    m_label->setFrame({ 16, mid - 11, std::max(0.0, iconX - 10 - 16), 22 });
}

// The title is fixed in initView, so only the picture is refreshed here, with the default head
// image handed to the loader alongside the address.
void JVAccountInfoHeadViewCell::cellWillAppear()
{
    setAccessibilityIdentifier("center_portrait");
    contentView()->setAccessibilityIdentifier("center_portrait");
    JVUserHeadImageLoader::loadInto(m_iconView, JarvoSmartUser::sharedInstance()->headIconUrl(),
        JVUserHeadImageLoader::defaultHeadImage());
}

// Offers the picture source in an action sheet. The cancel action is always added; the album
// action is built in full but added only when an album is available.
void JVAccountInfoHeadViewCell::didSelectRow()
{
    jv_userCenterEvent(JV_EVENT_MY_MODIFY_PIC_CLICK);
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto black = UIColor::blackColor();
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), black,
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setAccessibilityIdentifier("select_album_cancel");
    cancel->setIsCancel(true);
    sheet->addAlertAction(cancel);
    // The sheet can outlive the row, for example after a table reload. The block then skips the
    // album but still records the event, which sits outside the check.
    std::weak_ptr<JVAccountInfoHeadViewCell> weak = weakFromThis<JVAccountInfoHeadViewCell>();
    auto album = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("headportrait_change_select"), black,
        UIFont::systemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->showAlbum();
            jv_userCenterEvent(JV_EVENT_DEVICE_CHANGE_ICON_BY_LIBRARY, Value::dict({ { "sourceType", 0 } }));
        });
    album->setAccessibilityIdentifier("select_from_album");
    // A desktop has no camera: the album is the one source.
    if (JVAvatarAlbumViewController::isAvailableAlbum())
        sheet->addAlertAction(album);
    sheet->show();
}

// The picked image arrives later through the callback. If the cell has gone by then the choice is
// dropped and nothing is uploaded; a null image is turned away in upLoadImage.
void JVAccountInfoHeadViewCell::showAlbum()
{
    std::weak_ptr<JVAccountInfoHeadViewCell> weak = weakFromThis<JVAccountInfoHeadViewCell>();
    JVAvatarAlbumFlow::pick([weak](const UIImagePtr& image) {
        if (auto self = weak.lock())
            self->upLoadImage(image);
    });
}

void JVAccountInfoHeadViewCell::upLoadImage(const std::shared_ptr<UIImage>& image)
{
    if (!image)
        return;
    auto png = image->pngData();
    // Encoding comes before the progress display, so a failure here can return without having one
    // to hide.
    if (!png) {
        JXProgressUtils::showError(png.error());
        return;
    }
    // The window is looked up once and captured by both handlers, so the progress display is
    // removed from the window it was put on even if the main window has changed meanwhile.
    auto window = JV_MainWindow();
    JXProgressUtils::showMessag("", window);
    std::weak_ptr<JVAccountInfoHeadViewCell> weak = weakFromThis<JVAccountInfoHeadViewCell>();
    // The success handler does its shared work whether or not the cell still exists: it records
    // the event, hides the progress display and posts the notification. Only the picture needs the
    // cell. The picked image is captured so it can be passed to the loader where other calls pass
    // the default picture.
    JarvoSmartUser::sharedInstance()->updateHeadIcon(*png,
        [weak, image, window] {
            jv_userCenterEvent(JV_EVENT_MY_MODIFY_PIC_SUCCESS);
            JXProgressUtils::hideHUDForView(window, false);
            // Through the loader, with the new address: a load of the old
            // picture still on its way (a row reload asked for it) then
            // cannot land over the new one.
            if (auto self = weak.lock())
                JVUserHeadImageLoader::loadInto(self->m_iconView, JarvoSmartUser::sharedInstance()->headIconUrl(), image);
            NSNotificationCenter::defaultCenter().post(JXNotificationUpdateUserInfo);
        },
        [window](const NSError& error) {
            JXProgressUtils::hideHUDForView(window, false);
            JXProgressUtils::showError(error);
        });
}
