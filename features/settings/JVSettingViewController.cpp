#include "features/settings/JVSettingViewController.h"

#include <algorithm>

#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "features/settings/JVSettingRows.h"
#include "features/settings/JVSettingWorkRows.h"
#include "features/settings/JVSettingsBrandSwitch.h"
#include "features/settings/JVSettingsKeys.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewSectionMaker.h"

JV_REGISTER_CLASS(JVSettingViewController);
JV_INSTANCE_VARIABLES(JVSettingViewController, m_tableView)

std::shared_ptr<JVTableView> JVSettingViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(
            CGRect { 0, JV_NaviBarHeight(), JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight() },
            UITableViewStyle::Plain);
        m_tableView->jv_config_bundle(
            [](JVTableViewMaker& m) {
                m.cls("text", "JVAboutCustomViewCell")
                    .cls("blank", "JVSettingBlackViewCell")
                    .cls("cache", "JVSettingCacheViewCell")
                    .cls("switch", "JVSettingSwitchViewCell")
                    .cls("push", "JVAboutCustomViewCell")
                    .cls("network", "JVAboutCustomViewCell")
                    .cls("logout", "JVAccountInfoLogoutViewCell");
            },
            "JVSettingsModule");
    }
    return m_tableView;
}

void JVSettingViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("activity_title_setting")) });
    view()->addSubview(tableView());
    loadData();
}

void JVSettingViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVSettingViewController::loadData()
{
    bool sound = JVSLKVOperator::boolValueForKey(JVSettingsKeys::kSoundSwitch).boolValue();
    using Brand = JVUserCenterConfigProtocol;
    using JVSettingsBrandSwitch::shows;
    bool showSound = shows(&Brand::showSound), showPush = shows(&Brand::showPush),
         showAbout = shows(&Brand::showAboutEntrance), showNetwork = shows(&Brand::showNetworkDiag),
         showCache = shows(&Brand::showCleanCache), showLogout = shows(&Brand::showLogout);
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        if (showSound) {
            m.section("switch").headerHeight(16).backgroundColor(UIColor::clearColor());
            std::string title = jv_localized("setting_voice");
            m.cell("switch")
                .customData(Value::dict({ { "title", title }, { "status", sound }, { "action", "sound" },
                    { "accessibilityIdentifier", "setting_sound" } }))
                .height(JVSettingSwitchViewCell::getHeightWithLeftTitle(title, ""));
        }
        if (showPush) {
            std::string title = jv_localized("set_news");
            m.cell("push")
                .customData(Value::dict({ { "title", title }, { "url", JV_URL_MESSAGECENTER_PUSH_SETTING }, { "accessibilityIdentifier", "setting_push" } }))
                .height(JVAboutCustomViewCell::getHeightWithLeftTitle(title, ""));
        }
        if (showAbout) {
            m.section("about").headerHeight(16).backgroundColor(UIColor::clearColor());
            std::string title = jv_localized("about");
            m.cell("text")
                .customData(Value::dict({ { "title", title }, { "url", "about" }, { "accessibilityIdentifier", "setting_about" } }))
                .height(JVAboutCustomViewCell::getHeightWithLeftTitle(title, ""));
        }
        m.section("cache").headerHeight(16).backgroundColor(UIColor::clearColor());
        if (showNetwork) {
            std::string title = jv_localized("network_diagnosis");
            m.cell("network")
                .customData(Value::dict({ { "title", title }, { "url", "netdiagnosis_home" }, { "accessibilityIdentifier", "network" } }))
                .height(JVAboutCustomViewCell::getHeightWithLeftTitle(title, ""));
        }
        if (showCache)
            m.cell("cache").height(JVSettingCacheViewCell::getHeightWithLeftTitle("", ""));
        if (showLogout) {
            m.section("logout").headerHeight(26).backgroundColor(UIColor::clearColor());
            m.cell("logout").height(56);
        }
    });
}
