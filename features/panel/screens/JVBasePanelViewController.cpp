/*
 * Connects the device kit's notifications to the panel's virtual hooks and takes the panel off
 * screen once its device or group is gone. viewDidLoad makes the subscriptions under two owner
 * tokens: m_removalOwner for news that can end the panel, m_observerOwner for the rest. The first
 * can therefore be dropped when the panel leaves, while the second lasts until the destructor.
 * Removal handlers compare ids, stop watching, then exit. Both the ids and the models matter: some
 * handlers match the id strings, while sharedListUpdate reads the models.
 */
#include "features/panel/screens/JVBasePanelViewController.h"

#include <algorithm>

#include "features/panel/JVDeviceDetailProtocol.h"
#include "features/panel/JVOTAGeneralProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "modulekit/JVModuleException.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_ABSTRACT_CLASS(JVBasePanelViewController);

// The tokens serve purely as keys for the notification centre, so both are given up here. The
// final post goes out whenever a panel is destroyed, even one whose view never loaded.
JVBasePanelViewController::~JVBasePanelViewController()
{
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(m_observerOwner.get());
    center.removeObserver(m_removalOwner.get());
    center.post(kJVAPPCommentCheckNotification);
}

void JVBasePanelViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The centre keeps these blocks until the destructor unsubscribes them. A strong capture would
    // keep the panel alive and that destructor would never run.
    std::weak_ptr<JVBasePanelViewController> weak = weakFromThis<JVBasePanelViewController>();
    auto& center = NSNotificationCenter::defaultCenter();
    auto on = [&](const std::shared_ptr<int>& owner, const char* name, std::function<void(JVBasePanelViewController&, const Value&)> hook) {
        center.addObserver(owner, name, [weak, hook](const NSNotification& n) {
            // The lock holds the panel for the whole hook, so a hook that exits the screen cannot
            // have the object destroyed while it still runs.
            if (auto self = weak.lock())
                hook(*self, n.userInfo.isNil() ? JVNotificationPayload::valueOf(n) : n.userInfo);
        });
    };
    on(m_removalOwner, kNotificationGatewayRemoved, [](auto& s, const Value& p) { s.deviceRemoved(p); });
    on(m_removalOwner, kNotificationGroupRemoved, [](auto& s, const Value& p) { s.groupRemoved(p); });
    on(m_removalOwner, kNotificationPanelDidRemoveDevice, [](auto& s, const Value& p) { s.deviceDetailDidRemoveDevice(p); });
    // The payload is ignored. Both id lists are read from the home cache at delivery time, for the
    // group's home if there is a group, else the device's, else home 0.
    on(m_removalOwner, kNotificationSharedListUpdate, [](auto& s, const Value&) {
        // What the home still lists, own and shared alike.
        std::int64_t homeId = s.group() ? s.group()->homeId() : s.device() ? s.device()->homeId() : 0;
        auto cache = JVHomeCacheService::sharedInstance();
        std::vector<std::string> deviceIds, groupIds;
        for (const auto& d : cache->getDeviceListWithHomeId(homeId))
            deviceIds.push_back(d->devId());
        for (const auto& g : cache->getGroupListWithHomeId(homeId))
            groupIds.push_back(g->groupId());
        s.sharedListUpdate(deviceIds, groupIds);
    });
    // The removal handlers return at once while this is false, so calling one directly before the
    // view has loaded does nothing.
    m_watchingRemovals = true;
    initTopBarView();
    for (const char* name : { kNotificationGatewayListRefreshed, kNotificationDeviceInfoUpdate, "RefreshSmartHouseListForWatch" })
        on(m_observerOwner, name, [](auto& s, const Value& p) { s.reloadDevicePanel(p); });
    // The order matters to subclasses: reloadDevicePanel runs first, so jsDeviceChange sees
    // whatever that hook has refreshed.
    on(m_observerOwner, kNotificationGatewayInfoUpdate, [](auto& s, const Value& p) {
        s.reloadDevicePanel(p);
        s.jsDeviceChange();
    });
    for (const char* name : { kNotificationDeviceDpsUpdate, kNotificationMeshDeviceDpsChange })
        on(m_observerOwner, name, [](auto& s, const Value& p) { s.deviceDpsUpdate(p); });
    on(m_observerOwner, kNotificationGroupUpdate, [](auto& s, const Value& p) {
        s.groupUpdate(p);
        s.jsGroupChange(p);
    });
    // A script's device menu names its own device.
    on(m_observerOwner, "kNotificationTopBarViewRightMenu", [](auto& s, const Value& p) {
        // The model's id wins over the stored m_devId. The empty check keeps a panel without an id
        // from answering a payload whose text is empty too.
        const std::string own = s.device() ? s.device()->devId() : s.devId();
        if (!own.empty() && p.stringValue() == own)
            s.rightBtnAction();
    });
    on(m_observerOwner, kNotificationPanelLoadError, [](auto& s, const Value& p) {
        if (p["devId"].stringValue() == (s.device() ? s.device()->devId() : s.devId()))
            s.rnPanelLoadError(p);
    });
    // An offline Bluetooth device is looked for: the kit connects it once heard.
    if (auto model = device(); model && model->ability() == kBluetoothAbility && !model->isOnline())
        JVRCTBridgeKit::shared()->startBleListening();
}

void JVBasePanelViewController::initTopBarView()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(panelName()));
    setUpRightButton();
    setJv_topBarBackgroundColor(*this, UIColor::whiteColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    setStatusBarHidden(false);
}

// A group wins when both are set: group "Lamps" with device "Lamp 1" gives "Lamps". With neither
// the result is empty, which viewWillAppear avoids showing.
std::string JVBasePanelViewController::panelName() const
{
    return m_group ? m_group->name() : m_device ? m_device->name() : std::string();
}

// Reuses the existing centre item, so styling put on it earlier is kept. Only the titles change;
// an image given by setGatewayLogo stays on the item.
void JVBasePanelViewController::setGatewayName(const std::string& name)
{
    setTitle(name);
    auto centre = jv_topBarCenterItem(*this);
    if (!centre)
        centre = JVNavigationBarItem::centerItem(name);
    centre->setNormalTitle(name);
    setJv_topBarCenterItem(*this, centre);
}

void JVBasePanelViewController::setGatewayLogo(const UIImagePtr& image)
{
    auto centre = jv_topBarCenterItem(*this);
    if (!centre)
        centre = JVNavigationBarItem::centerItem(std::nullopt);
    centre->setNormalTitle(std::nullopt);
    centre->setNormalImage(image);
    setJv_topBarCenterItem(*this, centre);
}

// The action captures nothing and gets its target back as an argument; the cast holds because the
// target is this panel. shared_from_this needs the panel to be owned by a shared_ptr already, so
// this cannot run from a constructor.
void JVBasePanelViewController::setUpRightButton()
{
    auto item = JVNavigationBarItem::itemWithImage(UIImage::imageNamed("jv_panel_more"));
    item->setAccessibilityIdentifier("panel_more");
    item->setAccessibilityLabel(jv_localized("action_more"));
    item->setTarget(shared_from_this());
    item->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVBasePanelViewController&>(self).rightBtnAction(); });
    setJv_topBarRightItem(*this, item);
    // The view can load before the panel is in a navigation stack; then there is no bar to
    // refresh.
    if (auto nav = navigationController())
        jv_refreshRightItem(*nav);
}

bool JVBasePanelViewController::rightBtnAction()
{
    auto detail = JVModule::serviceOfProtocol<JVDeviceDetailProtocol>();
    if (!detail || (!m_device && !m_group))
        return false;
    return detail->gotoDeviceDetailDetailViewControllerWithDevice(m_device, m_group);
}

// Runs at each appearance, so a name changed on the settings page shows on return. Without a
// device or group the title is left alone instead of being blanked.
void JVBasePanelViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    if (m_group || m_device)
        setGatewayName(panelName());
}

void JVBasePanelViewController::viewDidAppearAtFirstTime(bool animated)
{
    JXBaseViewController::viewDidAppearAtFirstTime(animated);
    upgradeFirmwareCheckAuto();
}

// A panel with both a group and a device counts as a group panel and skips the check.
void JVBasePanelViewController::upgradeFirmwareCheckAuto()
{
    if (m_group || !m_device)
        return;
    // Through the mediator, so a host without the module framework can give
    // its own service. A host whose module list cannot load (a panel shown
    // on its own) has no upgrade service: the check is skipped, not thrown
    // into the panel's appearance.
    std::shared_ptr<JVOTAGeneralProtocol> ota;
    // Absence comes in two forms: a module exception ends the check here, and a null service is
    // tested below. Other exception types pass through.
    try {
        ota = JVPanelMediator::serviceOfProtocol<JVOTAGeneralProtocol>();
    } catch (const JVModuleException&) {
        return;
    }
    if (ota)
        ota->checkFirmwareUpgrade(m_device, false, 0);
}

// Ends the removal subscriptions but leaves the update ones running. Only viewDidLoad turns the
// watching on again.
void JVBasePanelViewController::removeObserverForDeviceRemove()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_removalOwner.get());
    m_watchingRemovals = false;
}

// Watching stops before anything is shown, because one removal may be announced by several
// notifications; the later ones then find the flag cleared. `key` is a localization key, not the
// text itself.
void JVBasePanelViewController::leaveWithAlert(const std::string& key)
{
    removeObserverForDeviceRemove();
    ++m_removalAlerts;
    JXProgressUtils::showError(jv_localized(key));
    exitPanelViewController();
}

void JVBasePanelViewController::deviceRemoved(const Value& payload)
{
    if (!m_watchingRemovals)
        return;
    const std::string gwId = payload["gwId"].stringValue();
    // Either stored id may match: with m_gwId "g1" and m_devId "d7", a payload naming g1 or d7
    // closes the panel. Unset ids are empty strings, so an empty payload id must be refused first
    // or it would match them.
    if (!gwId.empty() && (gwId == m_gwId || gwId == m_devId))
        leaveWithAlert("device_has_unbinded");
}

void JVBasePanelViewController::groupRemoved(const Value& payload)
{
    if (!m_watchingRemovals)
        return;
    const std::string groupId = payload["groupId"].stringValue();
    if (!groupId.empty() && groupId == m_groupId)
        leaveWithAlert("group_has_unbinded");
}

// The presence of isGroup, not its value, selects the group comparison.
void JVBasePanelViewController::deviceDetailDidRemoveDevice(const Value& userInfo)
{
    if (!m_watchingRemovals)
        return;
    bool match = userInfo["isGroup"].isNil() ? (!m_devId.empty() && userInfo["devId"].stringValue() == m_devId)
                                             : (!m_groupId.empty() && userInfo["groupId"].stringValue() == m_groupId);
    if (!match)
        return;
    removeObserverForDeviceRemove();
    exitPanelViewController();
}

void JVBasePanelViewController::sharedListUpdate(const std::vector<std::string>& deviceIds,
    const std::vector<std::string>& groupIds)
{
    if (!m_watchingRemovals)
        return;
    auto listed = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Only shared items are judged by the lists. A shared device "d7" missing from [d1, d2] closes
    // the panel, and so does an empty list; an owned device is left to the removal notifications.
    if (!m_group && m_device && m_device->isShare() && !listed(deviceIds, m_device->devId()))
        leaveWithAlert("device_has_unbinded");
    else if (m_group && m_group->isShare() && !listed(groupIds, m_group->groupId()))
        leaveWithAlert("group_has_unbinded");
}

// A presented panel is dismissed and the stack left untouched. Popping to the root also takes away
// screens pushed above the panel, such as its settings page. With neither a presenter nor a
// navigation controller, nothing happens.
void JVBasePanelViewController::exitPanelViewController()
{
    if (presentingViewController()) {
        dismissViewControllerAnimated(false);
        return;
    }
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(false);
}
