/*
 * Builds the about screen from a table and a company label. viewDidLoad creates both and has
 * loadData fill the table from the app configuration, the brand switches, the bundle's version and
 * the last stored upgrade offer; viewDidLayoutSubviews then places them by the real bounds. A row
 * appears only if each condition tied to it holds, so a missing configuration hides rows and does
 * not fail. The rows are a snapshot: a check that ends while the screen is open does not change
 * them.
 */
#include "features/settings/JVJXAboutViewController.h"

#include <algorithm>

#include "features/settings/JVAppUpgradeView.h"
#include "features/settings/JVSettingRows.h"
#include "features/settings/JVSettingWorkRows.h"
#include "features/settings/JVSettingsBrandSwitch.h"
#include "features/settings/JVSettingsStyle.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVTestFlightProtocol.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVJXAboutViewController);
JV_INSTANCE_VARIABLES(JVJXAboutViewController, m_tableView, m_companyLabel)

std::string JVJXAboutViewController::versionText(const std::string& shortVersion, const std::string& build)
{
    // The empty test keeps a bundle without a build number from showing "1.2.0 ()".
    return build.empty() ? shortVersion : shortVersion + " (" + build + ")";
}

// Creates the table on first use and returns the same one afterwards, so loading, layout and row
// building can call it in any order. The frame given here is provisional, as layout replaces it.
std::shared_ptr<JVTableView> JVJXAboutViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(
            CGRect { 0, JV_NaviBarHeight(), JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight() },
            UITableViewStyle::Plain);
        // Ties the short cell names to class names given as text. loadData refers to cells by
        // these short names, so a name changed here must be changed there too, and the compiler
        // will not notice a mismatch.
        m_tableView->jv_config_bundle(
            [](JVTableViewMaker& m) {
                m.cls("blank", "JVSettingBlackViewCell")
                    .cls("click", "JVAboutCustomViewCell")
                    .cls("text", "JVAboutItemViewCell")
                    .cls("uploadLog", "JVSettingUploadLogViewCell");
            },
            "JVSettingsModule");
    }
    return m_tableView;
}

void JVJXAboutViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->addSubview(tableView());
    loadData();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("about")) });
    auto config = JVCustomConfig::sharedInstance();
    // Has to exist before the first layout pass, because viewDidLayoutSubviews uses it without a
    // null test.
    m_companyLabel = std::make_shared<UILabel>();
    m_companyLabel->setFont(UIFont::systemFontOfSize(12));
    m_companyLabel->setTextColor(JVSettingsStyle::themeColor(&JVTheme::list_secondary_color, 0x999999));
    m_companyLabel->setTextAlignment(NSTextAlignment::Center);
    m_companyLabel->setText(config ? config->companyName().value_or("") : std::string());
    // Added after the table, so the label is drawn over it: the table's frame reaches to the
    // bottom edge, beneath the label.
    view()->addSubview(m_companyLabel);
}

void JVJXAboutViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The lower limit keeps the height from turning negative while the view is shorter than the
    // bar: a view 40 high under a bar of 64 gives 0, not -24.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
    // Distance from the bottom edge to the top of the label. The label is 20 high, so 44 points
    // stay free below it on a notch screen and 10 on others.
    double bottom = JV_IsNotchScreen() ? 64 : 30;
    m_companyLabel->setFrame({ 0, bounds.size.height - bottom, bounds.size.width, 20 });
}

// All conditions and texts are gathered first and the rows are described afterwards, so a single
// call works from one consistent set of values.
void JVJXAboutViewController::loadData()
{
    auto config = JVCustomConfig::sharedInstance();
    // Without a configuration the address is empty and both needs are false, which drops the
    // maker, privacy, service and licence rows.
    std::string factory = config ? config->factoryInfoUrl().value_or("") : std::string();
    bool needPrivacy = config && config->needPrivacy();
    bool needService = config && config->needService();
    using Brand = JVUserCenterConfigProtocol;
    using JVSettingsBrandSwitch::shows;
    // The beta service is optional; if no module provides it, its row is left out.
    auto beta = JVModule::serviceOfProtocol<JVTestFlightProtocol>();
    bool showRateUs = shows(&Brand::showRateUs), showAboutFirm = shows(&Brand::showAboutFirm),
         showPrivacy = shows(&Brand::showPrivacyPolicy), showService = shows(&Brand::showServiceAgreement),
         showLicense = shows(&Brand::showLicense), showUploadLog = shows(&Brand::showUploadLog),
         showVersion = shows(&Brand::showVersion), canShowTestFlight = beta && beta->cacheCanShowTestFlight();
    bool latest = JVAppUpgradeView::sharedInstance()->isLatestVersion();

    std::string name = JV_MainBundleName();
    // In Chinese the word and the app name are joined directly; other languages need the space
    // between them.
    std::string aboutTitle = jv_localized("about") + (JV_IsChineseLanguage() ? "" : " ") + name;
    std::string version = versionText(JV_MainBundleInfoWithKey("CFBundleShortVersionString").stringValue(),
        JV_MainBundleInfoWithKey("CFBundleVersion").stringValue());

    // Describes one tappable row. The url entry is a short key such as "privacy" or
    // "checkVersion", not a web address, and the height is measured from the title so that a long
    // translation gets the room it needs.
    auto link = [](JVTableViewMaker& m, const std::string& title, const std::string& url, const std::string& identifier) {
        m.cell("click")
            .customData(Value::dict({ { "title", title }, { "url", url }, { "accessibilityIdentifier", identifier } }))
            .height(JVAboutCustomViewCell::getHeightWithLeftTitle(title, ""));
    };
    // The block captures the locals by reference, so it must be done before loadData returns; kept
    // for a later reload, it would read variables that no longer exist. The order of the
    // statements is the order of the rows.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.cell("blank").height(16).backgroundColor(UIColor::clearColor());
        if (showRateUs)
            m.cell("click").customData(Value::dict({ { "title", jv_localized("rate_us") }, { "url", "rateUs" },
                { "accessibilityIdentifier", "about_rate" } }));
        if (!factory.empty() && showAboutFirm)
            link(m, aboutTitle, "aboutus", "about_website");
        if (needPrivacy && showPrivacy)
            link(m, jv_localized("privacy"), "privacy", "about_privacy");
        if (needService && showService)
            link(m, jv_localized("service_agreement"), "service", "about_service");
        // Licences have no need flag of their own here: the row follows the privacy need plus its
        // own brand switch.
        if (needPrivacy && showLicense)
            link(m, jv_localized("set_sourcecomponent"), "sourcecomponent", "about_license");
        if (showUploadLog)
            m.cell("uploadLog").height(56);
        if (showVersion) {
            std::string title = jv_localized("current_version");
            // The height depends on both texts, so title and version go into the measurement as
            // well as into the row.
            m.cell("text")
                .customData(Value::dict({ { "title", title }, { "rightTitle", version }, { "accessibilityIdentifier", "about_version" } }))
                .height(JVAboutItemViewCell::getHeightWithLeftTitle(title, version));
        }
        // Offered only when a stored reply holds a newer version. Before any check isLatestVersion
        // answers true and the row is missing.
        if (!latest)
            link(m, jv_localized("version_check"), "checkVersion", "check_upgrade");
        if (canShowTestFlight)
            link(m, jv_localized("jv_join_testflight"), "testflight", "about_beta");
    });
}
