/*
 * Shows the homes held by JVSmartFamilyBiz as table rows and sends each tap to a route or to an
 * invitation alert. A fetch only triggers the redraw: loadData reads the rows from the facade's
 * cache, not from the fetch's answer. The page draws cached homes at once when there are any, and
 * the fetch started by viewWillAppear follows. Callbacks hold the page weakly, so a late answer
 * neither keeps it alive nor touches it once it is gone.
 */
#include "features/family/ui/JVHouseManagementViewController.h"

#include "features/family/ui/JVFamilyModuleConfigProtocol.h"

#include "features/family/ui/JVFamilyRoutes.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVHouseManagementViewController);
JV_INSTANCE_VARIABLES(JVHouseManagementViewController, m_tableView)

namespace {

// Without a route service the tap does nothing.
void openRoute(const std::string& host, const Value& params)
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(host, params);
}

} // namespace

// Created on first use, so viewDidLoad, layout and loadData can ask for it in any order. The keys
// "family" and "add" must match those loadData passes to m.cell.
std::shared_ptr<JVTableView> JVHouseManagementViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("family_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("family", "JVHouseManagementTableViewCell").cls("add", "JVFunctionTableViewCell");
        },
            "JVSmartFamilyDefaultUISkin");
    }
    return m_tableView;
}

void JVHouseManagementViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->addSubview(tableView());
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_manage")));
    auto biz = JVSmartFamilyBiz::sharedInstance();
    // shared_from_this needs a shared_ptr to own the controller already, so it must not be called
    // from a constructor.
    biz->setHomeManagementDelegate(std::static_pointer_cast<JVHouseManagementViewController>(shared_from_this()));
    // With an empty cache the loading view stays up until a fetch ends; success and failure both
    // hide it.
    if (!biz->cachedHomes().empty())
        loadData();
    else
        JVProgressHUD::showLightLoadingMessage("", view());
}

void JVHouseManagementViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // With a bar of 88 in a view 812 high the table gets 724; a view lower than the bar gives 0
    // instead of a negative height.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVHouseManagementViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    homeManagementListShouldRefresh();
}

void JVHouseManagementViewController::homeManagementListShouldRefresh()
{
    std::weak_ptr<JVHouseManagementViewController> weak = weakFromThis<JVHouseManagementViewController>();
    // A count, not a flag, because fetches can overlap: with two on their way the first answer
    // brings it from 2 to 1, and isRefreshing stays true until the second. Each callback must
    // therefore lower it exactly once.
    ++m_refreshing;
    JVSmartFamilyBiz::sharedInstance()->fetchHomeListWithSuccess(
        [weak](const auto&) {
            if (auto self = weak.lock()) {
                --self->m_refreshing;
                JVProgressHUD::hideAllHUDFor(self->view());
                self->loadData();
            }
        },
        [weak](const NSError& error) {
            // A list that is gone shows nothing.
            if (auto self = weak.lock()) {
                --self->m_refreshing;
                JVProgressHUD::hideAllHUDFor(self->view());
                JXProgressUtils::showError(error);
            }
        });
}

void JVHouseManagementViewController::loadData()
{
    auto homes = JVSmartFamilyBiz::sharedInstance()->cachedHomes();
    std::weak_ptr<JVHouseManagementViewController> weak = weakFromThis<JVHouseManagementViewController>();
    // The select blocks run long after this method returned, so they copy the home and a weak
    // pointer. A strong pointer would form a cycle, as the controller owns the table that holds
    // the blocks.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        if (!homes.empty()) {
            m.section("family").headerHeight(16);
            for (const auto& home : homes) {
                std::string note = home->dealStatus() == JVSmartFamilyBiz::kInvited ? jv_localized("home_wait_join") : "";
                m.cell("family")
                    .height(56)
                    .accessibilityIdentifier("family_list")
                    .customData(Value::dict({ { "title", home->name() }, { "subTitle", note } }))
                    .selectBlock([weak, home](const auto&) {
                        if (auto self = weak.lock())
                            self->didSelectHome(home);
                    });
            }
        }
        if (isHideAddFamily())
            return;
        m.section("add").headerHeight(16);
        // No font, colour or arrow is given, so JVFunctionTableViewCell draws a bold 16 title
        // without an arrow, in the theme's colour if there is a theme.
        m.cell("add")
            .height(56)
            .accessibilityIdentifier("family_add")
            .customData(Value::dict({ { "title", jv_localized("add_family") }, { "showLine", false } }))
            .selectBlock([](const auto&) { openRoute(JVFamilyRoutes::kFamilyAdd, Value()); });
    });
}

bool JVHouseManagementViewController::isHideAddFamily()
{
    auto config = JVModule::serviceOfProtocol<JVFamilyModuleConfigProtocol>();
    // Without a config service, or when it gives no value, the row stays visible.
    return config && config->hideAddFamilyElement().value_or(false);
}

// True only if all hold: no place name, both coordinates 0, no rooms, and the localized default
// name. One nonzero coordinate is enough to count as placed. Rooms and name come from the
// JarvoSmartHome object, not from the model passed in, and a missing record gives false.
bool JVHouseManagementViewController::isUnsetDefaultHome(const JarvoSmartHomeModel& home)
{
    if (!home.geoName().empty() || home.latitude() != 0 || home.longitude() != 0)
        return false;
    auto object = JarvoSmartHome::homeWithHomeId(home.homeId());
    if (!object->roomList().empty())
        return false;
    auto record = object->homeModel();
    return record && record->name() == jv_localized("jv_home_default_home_name");
}

void JVHouseManagementViewController::didSelectHome(const std::shared_ptr<JarvoSmartHomeModel>& home)
{
    if (!home)
        return;
    // The homeId tells this use of the add route from the add row's, which passes an empty Value.
    if (isUnsetDefaultHome(*home))
        return openRoute(JVFamilyRoutes::kFamilyAdd, Value::dict({ { "homeId", home->homeId() } }));
    if (home->dealStatus() == JVSmartFamilyBiz::kInvited)
        return showInvitationAlert(home);
    openRoute(JVFamilyRoutes::kFamilySetting, Value::dict({ { "homeId", home->homeId() } }));
}

void JVHouseManagementViewController::showInvitationAlert(const std::shared_ptr<JarvoSmartHomeModel>& home)
{
    std::int64_t homeId = home->homeId();
    std::string message = jv_localized("invitation_confirm_detail");
    // Only the first "%@" is filled in: "Join %@?" with a home named Cabin becomes "Join Cabin?".
    // A text without it is shown unchanged.
    if (auto at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, home->name());
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("invitation_confirm"), message,
        jv_localized("invitation_refuse"), { jv_localized("invitation_accept") },
        [homeId](const JVAlertView::Ptr&, long index) {
            auto shown = [](const NSError& error) { JXProgressUtils::showError(error); };
            // Index 0 is the cancel title, here refuse, and 1 the first other title, accept.
            // Neither passes a success callback; the rows change only at the next loadData.
            if (index == 0)
                JVSmartFamilyBiz::sharedInstance()->refuseFamilyInvitationWithHomeId(homeId, nullptr, shown);
            else if (index == 1)
                JVSmartFamilyBiz::sharedInstance()->acceptFamilyInvitationWithHomeId(homeId, nullptr, shown);
        });
}
