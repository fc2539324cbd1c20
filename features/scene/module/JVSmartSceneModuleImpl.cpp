/*
 * Connects the scene feature to the app: it lists its routes, notifications and service, then acts
 * on them when they arrive. A route is parsed into a target, passes the administrator check if the
 * target needs it, and ends in perform(), which shows a screen, posts a notification or opens an
 * editor. Once the modules have loaded, the scene runner gets the callbacks it uses to show a run
 * or open an editor. Sign-in loads the rule looks, and sign-out ends the current run and empties
 * the stores. The replaceable administrator check is the state kept here, behind a lock.
 */
#include "features/scene/module/JVSmartSceneModuleImpl.h"

#include <mutex>

#include "features/home/JVSmartHouseIndexProtocol.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "features/scene/action/JVSceneDevicePanelManager.h"
#include "features/scene/condition/JVGeofenceReporter.h"
#include "features/scene/condition/JVGeofenceUtil.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/run/JVSceneActionView.h"
#include "features/scene/run/JVSceneRunner.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyManager.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSmartSceneModuleImpl);
// Ties each notification name to its handler. The names are the same four that
// registRespondsNotifies() returns, so a change to one list needs the same change in the other.
// Both kinds of sign-in share userDidLogIn.
JV_REGISTER_SELECTOR(JVSmartSceneModuleImpl, JVModuleNotifyManager::kApplicationModulesDidFinishLoadingNotify,
    &JVSmartSceneModuleImpl::applicationModulesDidFinishLoading);
JV_REGISTER_SELECTOR(JVSmartSceneModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut,
    &JVSmartSceneModuleImpl::userDidLogOut);
JV_REGISTER_SELECTOR(JVSmartSceneModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVSmartSceneModuleImpl::userDidLogIn);
JV_REGISTER_SELECTOR(JVSmartSceneModuleImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVSmartSceneModuleImpl::userDidLogIn);

namespace {

// Guards g_adminCheck, which is read and written only through setAdminCheck() and
// installedCheck().
std::mutex g_adminLock;
JVSmartSceneModuleImpl::AdminCheck g_adminCheck;

} // namespace

// Replaces the check for the whole process. An empty function removes it, and adminCheck() and
// mayManageRules() then go back to asking the home module.
void JVSmartSceneModuleImpl::setAdminCheck(AdminCheck check)
{
    std::lock_guard lock(g_adminLock);
    g_adminCheck = std::move(check);
}

namespace {

// Returns a copy so that the check runs after the lock is released. A check that called
// setAdminCheck() under the lock would lock the same non-recursive mutex twice.
JVSmartSceneModuleImpl::AdminCheck installedCheck()
{
    std::lock_guard lock(g_adminLock);
    return g_adminCheck;
}

} // namespace

bool JVSmartSceneModuleImpl::adminCheck()
{
    // An installed check replaces the home module entirely. It only answers yes or no, so the
    // alert for a refusal is shown here.
    if (auto check = installedCheck()) {
        if (check())
            return true;
        JVAlertView::simpleAlertWithTitle(jv_localized("jv_member_not_operate"), jv_localized("jv_contact_manager"),
            jv_localized("got_it"));
        return false;
    }
    auto house = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>();
    // Without a home service nobody can confirm the right, so the answer is no.
    return house && house->homeAdminValidation();
}

// Reads the role directly instead of calling homeAdminValidation(), because a page that is only
// deciding what to offer must not raise an alert. A missing service, home or model counts as no
// right.
bool JVSmartSceneModuleImpl::mayManageRules()
{
    if (auto check = installedCheck())
        return check();
    auto house = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>();
    auto home = house ? house->currentHome() : nullptr;
    auto model = home ? home->homeModel() : nullptr;
    // Role 0 is refused, while 1 and 2 both pass.
    return model && model->role() >= 1;
}

std::optional<std::vector<std::string>> JVSmartSceneModuleImpl::registModuleRoutes() { return JVSceneRoutes::hosts(); }

std::optional<std::vector<std::string>> JVSmartSceneModuleImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleNotifyManager::kApplicationModulesDidFinishLoadingNotify,
        JVModuleLoginNotifyProtocol::kUserDidLogOut, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess };
}

std::optional<std::vector<JVModuleServiceInfo>> JVSmartSceneModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVSmartSceneProtocol, JVSmartSceneProtocolImpl>() };
}

void JVSmartSceneModuleImpl::applicationModulesDidFinishLoading()
{
    // The runner knows no views; it reaches the run card and the editor through these two
    // callbacks.
    JVSceneRunner::shared()->setPresenter([](const std::shared_ptr<JVSceneRunSheet>& sheet) { JVSceneActionView::show(sheet); });
    // A scene that cannot run (nothing to run, its devices gone) is edited instead.
    JVSceneRunner::shared()->setEditorOpener(
        [](const std::shared_ptr<JarvoSmartSceneModel>& scene) { JVJXHomeSceneActionUtil::sharedInstance()->editScene(scene); });
    // The phone's fence crossings go to the cloud from launch on.
    JVGeofenceReporter::shared();
}

void JVSmartSceneModuleImpl::userDidLogIn()
{
    // A failed load leaves new rules without a random look; the editor still works.
    JVSceneStyleDataSource::sharedInstance()->reloadData(nullptr);
}

void JVSmartSceneModuleImpl::userDidLogOut()
{
    // The run on screen is ended first, while the stores it was started from are still filled.
    if (auto card = JVSceneActionView::current())
        card->hide();
    // Asked separately from the card, since a run's sheet is held by the runner and not by the
    // view.
    if (auto sheet = JVSceneRunner::shared()->latestSheet())
        sheet->stop();
    // The next account starts from its own lists and looks.
    JVSmartSceneHomeBiz::sharedInstance()->reset();
    JVSmartSceneDataSource::sharedInstance()->clear();
    JVSceneStyleDataSource::sharedInstance()->clear();
    JVSceneDevicePanelManager::sharedInstance()->clear();
    // Another account's fences must not report from this phone.
    JVGeofenceUtil().removeAllMonitors();
}

// The scheme and path are ignored; the host and the parameters alone choose the target.
std::optional<bool> JVSmartSceneModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    // Only a refused administrator check answers no; a host this module
    // routes to but does not know (another letter case) opens nothing.
    auto target = JVSceneRoutes::parse(host, params);
    if (!target)
        return true;
    // Checked before perform(), which does no check of its own. A caller that goes to perform()
    // directly must have asked already.
    if (target->needsAdmin && !adminCheck())
        return false;
    return perform(*target);
}

bool JVSmartSceneModuleImpl::perform(const JVSceneRouteTarget& route)
{
    using Screen = JVSceneRouteTarget::Screen;
    // A copy, because the route is const and the EditorNew case may fill in the name of its
    // condition.
    JVSceneRouteTarget target = route;
    switch (target.screen) {
    case Screen::Nothing:
        return true;
    case Screen::Dismiss:
        if (auto top = JV_TopViewController())
            top->dismissViewControllerAnimated(true);
        return true;
    case Screen::ListUpdate:
        NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
        return true;
    // The id is resolved to a rule first. An empty id skips the lookup and is treated like an
    // unknown one: the user gets the "not exist" alert and the route still counts as handled.
    case Screen::EditorExisting: {
        auto service = std::make_shared<JVSmartSceneProtocolImpl>();
        auto scene = target.sceneId.empty() ? nullptr : service->sceneWithId(target.sceneId);
        if (!scene) {
            JVAlertView::simpleAlertWithTitle(jv_localized("scene_not_exist"), "", jv_localized("jv_alert_confirm"));
            return true;
        }
        // As from the home page: the editor's kind by what binds the rule,
        // its transition, and the automation's event.
        JVJXHomeSceneActionUtil::sharedInstance()->editScene(scene);
        // The route counts as handled whatever editScene() answered.
        return true;
    }
    // The name is replaced only if both the device and its model are found; otherwise the
    // condition keeps the name it came with. This case returns directly, so the usage event below
    // is not sent for it.
    case Screen::EditorNew:
        // A condition on one device is named after it.
        if (target.condition && target.condition->entityType == 1)
            if (auto device = JarvoSmartDevice::deviceWithDeviceId(target.condition->entityId))
                if (auto model = device->deviceModel())
                    target.condition->entityName = model->name();
        return JVSceneScreens::open(target);
    default:
        break;
    }
    // The remaining screens share this path. The event is sent only after the screen has opened,
    // so a page that could not open is not counted as used.
    bool opened = JVSceneScreens::open(target);
    if (opened && !target.event.empty())
        jv_usageEvent(target.event);
    return opened;
}
