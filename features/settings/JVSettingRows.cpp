/*
 * Fills and lays out table rows from the dictionary attached to a cell's item, and carries out
 * what their taps ask for. Subviews are made in initView, cellWillAppear copies the row data into
 * them and asks for layout, and layoutSubviews then works out frames from the text now in the
 * labels. The static height functions have no cell to measure, so they work from the screen width
 * and repeat margins used by the layout code; a margin changed in one place must be changed in the
 * other. Link taps are sorted by performAction, which reaches other features through services
 * looked up in JVModule.
 */
#include "features/settings/JVSettingRows.h"

#include <algorithm>

#include "features/account/login/JVLoginProtocol.h"
#include "features/panel/web/JVHybridContainerProtocol.h"
#include "features/settings/JVAppUpgradeView.h"
#include "features/settings/JVSettingsKeys.h"
#include "features/settings/JVSettingsStyle.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "modulekit/services/JVTestFlightProtocol.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableViewCellItem.h"

// Tables refer to these classes by name as strings, for example in JVSettingViewController's
// maker, so renaming a class means changing those strings too.
JV_REGISTER_CLASS(JVSettingBaseViewCell);
JV_INSTANCE_VARIABLES(JVSettingBaseViewCell, m_titleLabel, m_rightLabel, m_arrowImageView)
JV_REGISTER_CLASS(JVSettingBlackViewCell);
JV_REGISTER_CLASS(JVSettingSwitchViewCell);
JV_INSTANCE_VARIABLES(JVSettingSwitchViewCell, m_cellSwitch)
JV_REGISTER_CLASS(JVAboutCustomViewCell);
JV_REGISTER_CLASS(JVAccountInfoLogoutViewCell);
JV_INSTANCE_VARIABLES(JVAccountInfoLogoutViewCell, m_logoutBtn)
JV_REGISTER_CLASS(JVAboutItemViewCell);

namespace {

using JVSettingsStyle::textSize;

// Returns the row's dictionary by reference. The fallback is static so that the reference stays
// valid after the return, and a cell that has no item yet reads an empty dictionary instead of
// going through a null item.
const Value& rowData(const JVTableViewCell& cell)
{
    static const Value empty = Value::dict();
    return cell.item() ? cell.item()->customData() : empty;
}

// Height of one line of title text. The width of 1000 leaves a single letter no reason to wrap, so
// a title measured taller than this has taken more than one line.
double zHeight() { return textSize("z", 16, 1000).height; }

// The value row's and cache row's height rule: title and value side by side
// in one line gives 60, else both stacked plus 19.
double stackedHeight(const std::string& title, const std::string& value, double width)
{
    // Both texts are measured against the full width, as if each had a line to itself; their
    // widths are then added to see whether they fit next to each other.
    CGSize t = textSize(title, 16, width);
    CGSize v = textSize(value, 14, width);
    // The half point absorbs rounding in text measurement, so a one-line title is not mistaken for
    // a wrapped one. The 19 is layoutTwoLines' spacing: 8 above the title, 3 between the texts and
    // 8 below. A title 40 high over a value 17 high gives 76, while 20 and 17 give 56, which is
    // raised to 60.
    if (width < t.width + v.width || t.height > zHeight() + 0.5)
        return std::max(60.0, t.height + v.height + 19);
    return 60;
}

} // namespace

// Base ----------------------------------------------------------------

void JVSettingBaseViewCell::initView()
{
    // JVSettingSwitchViewCell calls this before adding its own control, and the layout methods use
    // all three views without a null check, so they must all be made here.
    m_arrowImageView = std::make_shared<UIImageView>();
    m_arrowImageView->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    m_arrowImageView->setContentMode(UIViewContentMode::Center);
    m_titleLabel = std::make_shared<UILabel>();
    // Zero lines means no limit, which lets a long title wrap; the height functions count on that
    // when they return more than 60.
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JVSettingsStyle::themeColor(&JVTheme::list_primary_color, 0x22242C));
    m_rightLabel = std::make_shared<UILabel>();
    m_rightLabel->setNumberOfLines(0);
    m_rightLabel->setFont(UIFont::systemFontOfSize(14));
    m_rightLabel->setTextAlignment(NSTextAlignment::Right);
    m_rightLabel->setTextColor(JVSettingsStyle::themeColor(&JVTheme::list_secondary_color, 0x999999));
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_rightLabel);
    contentView()->addSubview(m_arrowImageView);
}

void JVSettingBaseViewCell::setIdentifier(const std::string& identifier)
{
    // Set on the cell and on its content view alike, so a lookup by identifier can match either of
    // them.
    setAccessibilityIdentifier(identifier);
    contentView()->setAccessibilityIdentifier(identifier);
}

void JVSettingBaseViewCell::cellWillAppear()
{
    const Value& data = rowData(*this);
    m_titleLabel->setText(data["title"].stringValue());
    m_rightLabel->setText(data["rightTitle"].stringValue());
    m_arrowImageView->setHidden(true);
    // Frames depend on the text just set, so a cell filled with new data must be laid out again
    // even when its size has not changed.
    setNeedsLayout();
}

// Being static, this is hidden by the subclasses' versions and not overridden. A caller has to
// name the row's own class, or it gets this 0.
double JVSettingBaseViewCell::getHeightWithLeftTitle(const std::string&, const std::string&) { return 0; }

// Puts title and value on one line, both centred vertically. With a width of 375 and the arrow
// shown, the arrow starts at 351 and the value ends at 343; a value 60 wide then starts at 283 and
// leaves the title at most 259. The rightInset counts only while the arrow is hidden: 20 would end
// the value at 355.
void JVSettingBaseViewCell::layoutOneLine(double rightInset)
{
    CGRect b = contentView()->bounds();
    double arrowX = b.size.width - 16 - 8;
    m_arrowImageView->setFrame({ arrowX, b.size.height / 2 - 12, 8, 24 });
    double right = m_arrowImageView->isHidden() ? b.size.width - rightInset : arrowX - 8;
    // The value is measured first and takes the width it needs; the title wraps in what remains
    // after a gap of 8. The clamps to 0 keep a very narrow cell, or one not yet sized, from
    // passing a negative width.
    CGSize value = textSize(m_rightLabel->text(), 14, std::max(0.0, right - 16));
    CGSize title = textSize(m_titleLabel->text(), 16, std::max(0.0, right - 16 - value.width - 8));
    m_titleLabel->setFrame({ 16, b.size.height / 2 - title.height / 2, title.width, title.height });
    m_rightLabel->setTextAlignment(NSTextAlignment::Right);
    m_rightLabel->setFrame({ right - value.width, b.size.height / 2 - value.height / 2, value.width, value.height });
}

// Stacks the value under the title, both starting at 16 and using the whole width up to the arrow
// or the inset. A title 40 high runs from 8 to 48 and the value starts at 51; if that is 17 high
// it ends at 68, which leaves 8 below in a row of 76.
void JVSettingBaseViewCell::layoutTwoLines(double rightInset)
{
    CGRect b = contentView()->bounds();
    double arrowX = b.size.width - 16 - 8;
    m_arrowImageView->setFrame({ arrowX, b.size.height / 2 - 12, 8, 24 });
    double right = m_arrowImageView->isHidden() ? b.size.width - rightInset : arrowX - 8;
    double width = std::max(0.0, right - 16);
    CGSize title = textSize(m_titleLabel->text(), 16, width);
    CGSize value = textSize(m_rightLabel->text(), 14, width);
    m_titleLabel->setFrame({ 16, 8, width, title.height });
    // Set on every pass, since the same cell may have been laid out on one line before, where the
    // value is aligned right.
    m_rightLabel->setTextAlignment(NSTextAlignment::Left);
    m_rightLabel->setFrame({ 16, 8 + title.height + 3, width, value.height });
}

void JVSettingBaseViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // getLayout is virtual, so a subclass can switch to the stacked form without replacing this
    // method.
    if (getLayout() == 1)
        layoutTwoLines(16);
    else
        layoutOneLine(20);
}

// Spacer --------------------------------------------------------------

void JVSettingBlackViewCell::cellWillAppear()
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    // A spacer is nothing to find or tap.
    setAccessibilityIdentifier("");
    contentView()->setAccessibilityIdentifier("");
}

// Switch --------------------------------------------------------------

void JVSettingSwitchViewCell::initView()
{
    // Must come first: the title, value and arrow used by this class's other methods are made
    // there.
    JVSettingBaseViewCell::initView();
    m_cellSwitch = std::make_shared<UISwitch>();
    m_cellSwitch->setTintColor(UIColor::colorWithHex(0xDCDCDC));
    m_cellSwitch->setOnTintColor(UIColor::colorWithHex(0x00CC99));
    // The cell owns the switch and the switch keeps this handler, so a strong capture would form a
    // cycle and the cell would never be freed.
    std::weak_ptr<JVSettingSwitchViewCell> weak = weakFromThis<JVSettingSwitchViewCell>();
    m_cellSwitch->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->enableSwitchTap();
        },
        UIControlEventValueChanged);
    contentView()->addSubview(m_cellSwitch);
}

void JVSettingSwitchViewCell::cellWillAppear()
{
    const Value& data = rowData(*this);
    setSelectedBackgroundView(JVSettingsStyle::selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setText(data["title"].stringValue());
    // The base class still makes the value label and arrow; they are hidden here because the
    // switch takes their place on the right.
    m_rightLabel->setHidden(true);
    m_arrowImageView->setHidden(true);
    m_cellSwitch->setOn(data["status"].boolValue());
    setIdentifier(data["accessibilityIdentifier"].stringValue());
    // Tied to the same "action" word that enableSwitchTap checks. A row with another action gets
    // an empty identifier on its switch.
    m_cellSwitch->setAccessibilityIdentifier(data["action"].stringValue() == "sound" ? "setting_sound_switch" : "");
    setNeedsLayout();
}

void JVSettingSwitchViewCell::layoutSubviews()
{
    // Goes past the base class's layout on purpose of this row's geometry: layoutOneLine would
    // size the title around the value and arrow and ignore the switch.
    JVTableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    // At a width of 375 and a height of 60 the switch starts at x 307 and y 14.5. The title gets
    // 283: the full width less 16 on the left, 8 before the switch, the switch's 52 and 16 on the
    // right.
    m_cellSwitch->setFrame({ b.size.width - 16 - 52, b.size.height / 2 - 15.5, 52, 31 });
    double width = std::max(0.0, b.size.width - 16 - 52 - 8 - 16);
    CGSize title = textSize(m_titleLabel->text(), 16, width);
    m_titleLabel->setFrame({ 16, b.size.height / 2 - title.height / 2, width, title.height });
}

void JVSettingSwitchViewCell::enableSwitchTap()
{
    // Writes the new state under the key JVSettingViewController::loadData reads for the row's
    // "status". Rows with another action store nothing.
    if (rowData(*this)["action"].stringValue() == "sound")
        JVSLKVOperator::setNumberValue(Value(m_cellSwitch->isOn()), JVSettingsKeys::kSoundSwitch);
}

double JVSettingSwitchViewCell::getHeightWithLeftTitle(const std::string& title, const std::string&)
{
    // The 92 is the sum of margins, gap and switch in layoutSubviews, so the title wraps here as
    // it does on screen. The 16 leaves 8 above and below: a title 50 high gives 66, and up to 44
    // the row stays at 60.
    return std::max(60.0, textSize(title, 16, JV_ScreenWidth() - 92).height + 16);
}

// Link ----------------------------------------------------------------

void JVAboutCustomViewCell::cellWillAppear()
{
    const Value& data = rowData(*this);
    setSelectedBackgroundView(JVSettingsStyle::selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setText(data["title"].stringValue());
    m_rightLabel->setText(data["rightTitle"].stringValue());
    m_arrowImageView->setHidden(false);
    setIdentifier(data["accessibilityIdentifier"].stringValue());
    setNeedsLayout();
}

double JVAboutCustomViewCell::getHeightWithLeftTitle(const std::string& title, const std::string&)
{
    return std::max(60.0, textSize(title, 16, JV_ScreenWidth() - 48).height + 16);
}

void JVAboutCustomViewCell::didSelectRow() { performAction(rowData(*this)["url"].stringValue()); }

// Matches the fixed action words first and treats other non-empty text as a route. So "network"
// and "netdiagnosis_home" end in the same place, the first through gotoNetwork and the second
// directly. An empty string does nothing. A new action word must not equal a route in use, because
// the word would win.
void JVAboutCustomViewCell::performAction(const std::string& url)
{
    if (url == "rateUs")
        rateJarvoSmart();
    else if (url == "aboutus")
        gotoAbout();
    else if (url == "privacy")
        gotoPrivacy();
    else if (url == "service")
        gotoServiceAgreement();
    else if (url == "sourcecomponent")
        gotoSourcecomponent();
    else if (url == "checkVersion")
        checkVersion();
    else if (url == "network")
        gotoNetwork();
    else if (url == "testflight") {
        // Without this service the tap passes silently, unlike a failed route, which shows a
        // message.
        if (auto beta = JVModule::serviceOfProtocol<JVTestFlightProtocol>())
            beta->showTestFlightDialog();
    }
    else if (!url.empty())
        openRoute(url);
}

void JVAboutCustomViewCell::openRoute(const std::string& route)
{
    auto routes = JVModule::routeService();
    // A missing route service and a route that reports failure give the user the same message; the
    // order of the test keeps a null service from being called.
    if (!routes || !routes->openRoute(route, Value()))
        JXProgressUtils::showError(jv_localized("jv_settings_not_available"));
}

void JVAboutCustomViewCell::rateJarvoSmart()
{
    // Bundle ids with this ending stop here with their own message, before the service is looked
    // up or the progress display appears.
    if (JV_MainBundleId().ends_with(".Hoc")) {
        JXProgressUtils::showError(jv_localized("jv_encourage_error_info"));
        return;
    }
    auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>();
    if (!settings) {
        JXProgressUtils::showError(jv_localized("jv_settings_not_available"));
        return;
    }
    // Shown only once the service is known to exist, since nothing but its two callbacks takes the
    // display down again.
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    settings->gotoAppStore([] { JXProgressUtils::hideHUDForView(nullptr, true); },
        [] { JXProgressUtils::hideHUDForView(nullptr, true); });
}

void JVAboutCustomViewCell::gotoWebViewController(const std::string& title, const std::string& url)
{
    auto hybrid = JVModule::serviceOfProtocol<JVHybridContainerProtocol>();
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // A page is requested only when there is both a container service and an address. An empty
    // address, a missing service, a null page or a top screen without a navigation controller all
    // lead to the one message below, and nothing is pushed.
    auto page = hybrid && !url.empty() ? hybrid->hybridVCWithUrl(url) : nullptr;
    if (!page || !nav) {
        JXProgressUtils::showError(jv_localized("jv_settings_not_available"));
        return;
    }
    page->setTitle(title);
    nav->pushViewController(page, true);
}

void JVAboutCustomViewCell::gotoAbout()
{
    auto config = JVCustomConfig::sharedInstance();
    std::string name = JV_MainBundleName();
    // Chinese text joins the word and the app name directly; other languages get a space between
    // them.
    std::string title = jv_localized("about") + (JV_IsChineseLanguage() ? "" : " ") + name;
    // An absent config or address becomes an empty string, which gotoWebViewController answers
    // with its "not available" message.
    gotoWebViewController(title, config ? config->factoryInfoUrl().value_or("") : std::string());
}

void JVAboutCustomViewCell::gotoPrivacy()
{
    if (auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>())
        privacy->pushPrivacyVC();
}

void JVAboutCustomViewCell::gotoServiceAgreement()
{
    if (auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>())
        privacy->pushServiceVC();
}

void JVAboutCustomViewCell::gotoSourcecomponent()
{
    auto config = JVCustomConfig::sharedInstance();
    // An address from the config wins; null config, no value and an empty value all fall through
    // to the domain service.
    std::string local = config ? config->rightUrl().value_or("") : std::string();
    if (!local.empty()) {
        gotoWebViewController(jv_localized("set_sourcecomponent"), local);
        return;
    }
    // Brands without a page of their own read the cloud's.
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
        domains->gotoWebViewWithKey("sourcecomponent", jv_localized("set_sourcecomponent"), nullptr, nullptr);
}

void JVAboutCustomViewCell::checkVersion()
{
    JXProgressUtils::showMessagBelowTopbarView(jv_localized("loading"), nullptr);
    JVAppUpgradeView::sharedInstance()->checkVersion(
        [](const Value&) {
            // Both outcomes remove the loading display before showing anything of their own, so it
            // does not stay up over the result.
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto upgrade = JVAppUpgradeView::sharedInstance();
            // Read from the shared upgrade object after the check has succeeded, as the reply
            // passed to this callback is not used. An up-to-date app gets a short message,
            // otherwise the update flow starts.
            if (upgrade->isLatestVersion())
                JXProgressUtils::showSuccess_toView(jv_localized("update_no_new_version"), nullptr);
            else
                upgrade->updateSoftManual();
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

void JVAboutCustomViewCell::gotoNetwork() { openRoute("netdiagnosis_home"); }

// Log-out --------------------------------------------------------------

void JVAccountInfoLogoutViewCell::initView()
{
    setSelectedBackgroundView(JVSettingsStyle::selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_logoutBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_logoutBtn->setTitle(jv_localized("logout"), UIControlStateNormal);
    m_logoutBtn->setTitleColor(UIColor::colorWithHex(0xA2A3AA), UIControlStateNormal);
    m_logoutBtn->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    m_logoutBtn->setAccessibilityIdentifier("center_logout_button");
    // Held weakly for the same reason as in the switch row: the cell owns the button that keeps
    // the handler.
    std::weak_ptr<JVAccountInfoLogoutViewCell> weak = weakFromThis<JVAccountInfoLogoutViewCell>();
    m_logoutBtn->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->logout();
        },
        UIControlEventTouchUpInside);
    setAccessibilityIdentifier("center_logout");
    contentView()->setAccessibilityIdentifier("center_logout");
    contentView()->addSubview(m_logoutBtn);
}

void JVAccountInfoLogoutViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // The button covers the whole content area, so a touch anywhere in it reaches the button's
    // handler; this class has no didSelectRow of its own.
    m_logoutBtn->setFrame(contentView()->bounds());
}

void JVAccountInfoLogoutViewCell::logout()
{
    // Hands over to the login service; if there is none, the tap has no effect.
    if (auto login = JVModule::serviceOfProtocol<JVLoginProtocol>())
        login->signOut();
}

// Value row ------------------------------------------------------------

int JVAboutItemViewCell::layoutFor(const std::string& title, const std::string& value)
{
    // The 40 is what layoutOneLine leaves unused here: 16 on each side and 8 between the texts. On
    // a screen 375 wide the limit is 335, so widths of 200 and 150 are stacked, while 200 and 60
    // stay on one line.
    double width = JV_ScreenWidth() - 40;
    return width < textSize(title, 16, width).width + textSize(value, 14, width).width ? 1 : 0;
}

int JVAboutItemViewCell::getLayout() const { return layoutFor(m_titleLabel->text(), m_rightLabel->text()); }

void JVAboutItemViewCell::cellWillAppear()
{
    const Value& data = rowData(*this);
    setSelectedBackgroundView(JVSettingsStyle::selectedBackground());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setText(data["title"].stringValue());
    m_rightLabel->setText(data["rightTitle"].stringValue());
    m_arrowImageView->setHidden(true);
    setIdentifier(data["accessibilityIdentifier"].stringValue());
    setNeedsLayout();
}

void JVAboutItemViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    if (getLayout() == 1)
        layoutTwoLines(16);
    else
        layoutOneLine(16);
}

double JVAboutItemViewCell::getHeightWithLeftTitle(const std::string& title, const std::string& rightTitle)
{
    return stackedHeight(title, rightTitle, JV_ScreenWidth() - 40);
}
