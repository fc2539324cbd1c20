/*
 * Narrows the nearby radar to one gateway's sub-devices by overriding the base page's hooks. Each
 * appearance starts the search with the gateway id and each disappearance stops it, while
 * m_allDevices carries the finds across visits. The first find swaps the help for the Next button,
 * and Next marks the finds as added and passes them to the add page.
 */
#include "features/pairing/discovery/JVActivatorSubDeviceRadarVC.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"
#include "features/pairing/gateway/JVActivatorSubDeviceContext.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

JV_REGISTER_CLASS(JVActivatorSubDeviceRadarVC);

void JVActivatorSubDeviceRadarVC::viewDidLoad()
{
    // The base goes first because the lines below change the texts of its radar view.
    JVNearbyDeviceRadarViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("config_sub_device_search_config_title")));
    // The gateway searches whatever the phone's radios say.
    showRadar(true);
    m_radar->helpLabel()->setText(jv_localized("config_sub_device_search_config_confirm_tip"));
    m_radar->helpLabel()->setAccessibilityIdentifier("subdevice_help");
    m_radar->setNeedsLayout();
}

void JVActivatorSubDeviceRadarVC::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    auto nav = navigationController();
    if (!nav)
        return;
    // Opened from a gateway's panel: back goes straight to it.
    auto stack = nav->viewControllers();
    // Searched from the top of the stack down, so the nearest panel wins: with home, panel,
    // settings and this page, back skips settings and lands on the panel.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it && (*it)->isKindOfClass("JVRCTPanelViewController"))
            return (void)nav->popToViewController(*it, true);
    nav->popViewControllerAnimated(true);
}

void JVActivatorSubDeviceRadarVC::checkEnableRadarDevices()
{
    if (!m_subDeviceContext)
        m_subDeviceContext = std::make_shared<JVActivatorSubDeviceContext>();
    m_subDeviceContext->handleSubDeviceHelpList(m_gwDevId);
}

void JVActivatorSubDeviceRadarVC::viewDidAppear(bool animated)
{
    JVNearbyDeviceRadarViewController::viewDidAppear(animated);
    // Coming back from the add page with devices already found restarts the search but not the
    // time-out, which only matters while the list is empty.
    if (m_allDevices.empty())
        timerStart();
    searchStart();
}

void JVActivatorSubDeviceRadarVC::viewDidDisappear(bool animated)
{
    JVNearbyDeviceRadarViewController::viewDidDisappear(animated);
    searchStop(true);
}

void JVActivatorSubDeviceRadarVC::searchStart()
{
    // The lines below write to m_radar, so a call before the view is loaded does nothing.
    if (!isViewLoaded())
        return;
    m_config.gwDevId = m_gwDevId;
    m_activatorType = JVASActivatorSubDevice;
    m_radar->rippleView()->start();
    m_radar->bleSearchBtn()->setHidden(true);
    m_radar->wifiSearchBtn()->setHidden(true);
    m_radar->gatewayShow(false);
    // With devices in the list the tip already shows their count, and a restarted search must not
    // replace it with the searching text.
    if (m_allDevices.empty())
        m_radar->scanningTip()->setText(jv_localized("config_sub_device_search_config_tip"));
    addDevicesContext()->setDelegate(std::dynamic_pointer_cast<JVNearbyDeviceAddContextDelegate>(shared_from_this()));
    (void)addDevicesContext()->activatorService()->startActivatorService(JVASActivatorSubDevice, m_config);
}

void JVActivatorSubDeviceRadarVC::radarViewDisplayHandle()
{
    // The switch from searching to done happens at the first device; later ones only raise the
    // number in the tip.
    if (m_allDevices.size() == 1) {
        timerStop();
        m_radar->helpContainerView()->setHidden(true);
        m_radar->dismissManualTipsView();
        m_radar->customNextButtonText(jv_localized("done"));
        m_radar->showNextBtn();
    }
    m_radar->scanningTip()->setText(jv_pairingFormat(jv_localized("config_sub_device_search_config_success_tip"),
        std::to_string(m_allDevices.size())));
}

void JVActivatorSubDeviceRadarVC::gotoNext()
{
    searchStop(true);
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    // Already paired by the gateway: named and placed only.
    for (const auto& entry : m_allDevices)
        entry->deviceStatus = JVActivatorStatusAdded;
    page->setSelectDeviceArray(m_allDevices);
    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // A home id of 0 or below, or a home that cannot be found, leaves the page without a room
    // list; the push goes ahead all the same.
    if (auto home = homeId > 0 ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr)
        page->setRoomArray(home->roomList());
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}
