// The classic panel's wake-up road and the readouts of battery cameras.

#include "features/camera/classic/JVCameraPanelViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {
constexpr const char* kAwakeDP = "149";
constexpr const char* kBatteryDP = "145";
constexpr const char* kPowerModeDP = "146";
constexpr const char* kTemperatureDP = "142";
constexpr const char* kHumidityDP = "143";
} // namespace

// Tells whether the device has the wake point at all; isNeedAwake below reads its value. The two
// answers are independent, so cameraDPDidUpdate asks this one before it uses the other.
bool JVCameraPanelViewController::isWirelessAwakeDevice() { return dpManager() && dpManager()->isSupportDP(kAwakeDP); }

// Without a manager the answer is true: an unknown state counts as asleep.
bool JVCameraPanelViewController::isNeedAwake() { return !(dpManager() && dpManager()->valueForDP(kAwakeDP).boolValue()); }

bool JVCameraPanelViewController::isWirelessElectricityDevice()
{
    return dpManager() && dpManager()->isSupportDP(kBatteryDP);
}

bool JVCameraPanelViewController::isShowWeatherView()
{
    return dpManager() && (dpManager()->isSupportDP(kTemperatureDP) || dpManager()->isSupportDP(kHumidityDP));
}

// A missing device or model gives false, and awakenAction then takes the Burst road.
bool JVCameraPanelViewController::isTutk()
{
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    return model && model->skills()["p2pType"].intValue() == 1;
}

void JVCameraPanelViewController::awakenAction()
{
    m_wakeButton->setHidden(true);
    wakeUp().start(isTutk() ? JVClassicWakeUp::Road::Single : JVClassicWakeUp::Road::Burst, isNeedAwake());
}

void JVCameraPanelViewController::wakeUpWillWake()
{
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_awake"));
}

void JVCameraPanelViewController::wakeUpCameraAwake() { startStream(); }

void JVCameraPanelViewController::wakeUpDidConnect()
{
    m_previewGrid->setItems(previewGridViewItems());
    startPlay();
}

void JVCameraPanelViewController::wakeUpDidFail()
{
    m_statusView->stopLoadingWithTitle(jv_localized("ipc_status_awake_failed"), JVCameraStatusViewStyleRetry);
}

void JVCameraPanelViewController::wakeUpConnectFailed(const NSError&)
{
    // A failed connect after waking is handled like a dropped link, so both leave the panel in the
    // same state.
    if (m_camera)
        cameraDidDisconnected(*m_camera);
}

// Every point of a report counts: a report of the battery and the wake
// state together updates both.
void JVCameraPanelViewController::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    if (dps.contains(kBatteryDP)) {
        // The mode is refreshed with the battery even if the report lacks "146". The else branch
        // keeps a report with both points, say "145" and "146", from refreshing it twice.
        updatePowerMode();
        updateBattery(dps[kBatteryDP].intValue());
    } else if (dps.contains(kPowerModeDP)) {
        updatePowerMode();
    }
    if (dps.contains(kTemperatureDP) && m_weatherView)
        m_weatherView->setTemperature(dps[kTemperatureDP].intValue());
    if (dps.contains(kHumidityDP) && m_weatherView)
        m_weatherView->setHumidity(dps[kHumidityDP].intValue());
    // m_wakeUp is tested directly, so a report that finds no wake-up object is passed over. The
    // state handed on is read back from the manager, not from dps.
    if (dps.contains(kAwakeDP) && isWirelessAwakeDevice() && m_wakeUp)
        m_wakeUp->awakeReported(!isNeedAwake());
    if (dps.contains("138"))
        followLamp();
}

void JVCameraPanelViewController::device_dpsUpdate(JarvoSmartDevice&, const Value& dps)
{
    // A second road to the same refresh. updatePowerMode reads the manager's value, so running it
    // twice for one change just sets the same text again.
    if (dps.contains(kPowerModeDP))
        updatePowerMode();
}

void JVCameraPanelViewController::updatePowerMode()
{
    if (!dpManager())
        return;
    Value mode = dpManager()->valueForDP(kPowerModeDP);
    // Brings the value to text whatever its type: a string stays as it is, nil becomes empty, and
    // a number such as 1 becomes "1".
    m_powerMode = mode.isString() ? mode.stringValue() : (mode.isNil() ? std::string() : std::to_string(mode.intValue()));
    if (m_electricityView)
        m_electricityView->setPowerMode(m_powerMode);
}

void JVCameraPanelViewController::updateBattery(std::int64_t level)
{
    if (m_electricityView)
        m_electricityView->setElectricity(level);
}
