/*
 * Runs one Bluetooth search at a time and turns what it hears into an offer to add devices.
 * Results enter through deviceUpdate, pass the type filter and gather in m_devices;
 * maybeShowDialog then decides whether the top screen may carry the dialog. That check also runs
 * when a named-screen search starts and when the root page is allowed again, so devices already
 * heard still count. Answering the dialog ends the search first, then runs the completion, then
 * opens the radar if the add button was tapped.
 */
#include "features/pairing/discovery/JVADiscoveryManager.h"

#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

std::shared_ptr<JVADiscoveryManager> JVADiscoveryManager::sharedInstance()
{
    // Held through a heap object that is never freed, so the manager outlives static destruction.
    // Ownership by a shared_ptr is also what lets weak_from_this work in startEngine.
    static auto& manager = *new auto(std::make_shared<JVADiscoveryManager>());
    return manager;
}

void JVADiscoveryManager::startEngine()
{
    ++m_searchesStarted;
    // A running engine is reused by a second start; stopScan drops it, so the next start makes a
    // new one and sets its delegate again.
    if (!m_engine) {
        m_engine = JVSearchActivatorService::create();
        m_engine->setDelegate(weak_from_this());
    }
    (void)m_engine->startActivatorService(JVASActivatorBle, {});
}

void JVADiscoveryManager::startScanType(const std::set<std::uint64_t>& types, const std::string&)
{
    m_types = types;
    m_dialogOn = false;
    startEngine();
}

void JVADiscoveryManager::startScanVCName(const std::string& vcName, std::function<void()> completion)
{
    m_vcName = vcName;
    m_completion = std::move(completion);
    m_dialogOn = true;
    // An empty set means no filter: deviceUpdate then lets every device type through.
    m_types.clear();
    startEngine();
    maybeShowDialog();
}

void JVADiscoveryManager::stopScan(bool clearCache)
{
    if (m_engine)
        m_engine->stopConfig(JVASActivatorBle, {}, clearCache);
    m_engine.reset();
    m_devices.clear();
}

void JVADiscoveryManager::setRootVCShowDialog(bool show)
{
    m_rootShowDialog = show;
    if (show)
        maybeShowDialog();
}

void JVADiscoveryManager::deviceUpdate(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry || (!m_types.empty() && !m_types.contains(entry->deviceModelType)))
        return;
    m_devices.push_back(entry);
    maybeShowDialog();
}

void JVADiscoveryManager::maybeShowDialog()
{
    // m_dialogShowing stays set until the dialog is answered, so further devices found meanwhile
    // add to the list without stacking a second dialog.
    if (!m_dialogOn || m_dialogShowing || m_devices.empty())
        return;
    auto top = JV_TopViewController();
    if (!top)
        return;
    std::string shown = top->className();
    bool onItsScreen = shown == m_vcName;
    bool onRoot = shown == JVActivatorRootViewController::kClassName && m_rootShowDialog;
    if (!onItsScreen && !onRoot)
        return;
    m_dialogShowing = true;
    const auto& first = m_devices.front();
    // One device is offered by its name, or by a general text when the name is empty; three
    // devices give "3 " followed by the nearby-devices text.
    std::string message = m_devices.size() == 1 ? (first->name.empty() ? jv_localized("jv_new_device") : first->name)
                                                : std::to_string(m_devices.size()) + " " + jv_localized("jv_nearby_devices");
    std::weak_ptr<JVADiscoveryManager> weak = weak_from_this();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_nearby_found_title"),
        message, jv_localized("action_cancel"), { jv_localized("jv_nearby_go_add") },
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            self->dialogDone();
            if (index == 1)
                openRadarPage();
        });
}

void JVADiscoveryManager::dialogDone()
{
    m_dialogShowing = false;
    m_dialogOn = false;
    // The radar page searches on its own; this search ends here.
    stopScan();
    // Moved out before it runs, so a completion that calls startScanVCName can store a new one
    // without it being wiped on return.
    if (auto completion = std::move(m_completion)) {
        m_completion = nullptr;
        completion();
    }
}

bool JVADiscoveryManager::openRadarPage()
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    // Over the add-device page its own radar page is the one to show.
    if (auto root = std::dynamic_pointer_cast<JVActivatorRootViewController>(top); root && root->pageCount() > 1) {
        root->selectSection(1);
        return true;
    }
    auto radar = std::make_shared<JVNearbyDeviceRadarViewController>();
    radar->setIsShow(true);
    // The page starts its search once its view is there.
    nav->pushViewController(radar, true);
    return true;
}

void JVADiscoveryManager::reset()
{
    stopScan();
    m_types.clear();
    m_vcName.clear();
    // Dropped without being run. m_searchesStarted keeps counting across a reset, so a number a
    // screen noted earlier does not match a later search.
    m_completion = nullptr;
    m_dialogOn = false;
    m_dialogShowing = false;
    m_rootShowDialog = true;
}
