#pragma once
// UIDevice: the phone itself: its system version, how it is held and its
// battery.
//
// Headless, so both are settings. The interface turns with the device at
// once: setOrientation() (the platform's private orientation setter, which
// screens call to force a rotation) also sets interfaceOrientation(), the
// orientation the status bar shows (the application's statusBarOrientation).
//
//   UIDevice::currentDevice()->setSystemVersion("10.3");
//   UIDevice::currentDevice()->setOrientation(int(UIInterfaceOrientation::LandscapeLeft));
//
// The battery is read, while monitoring is on, from the machine's power
// supplies (/sys/class/power_supply: the first of type "Battery", its
// "capacity" and "status"); a machine without one, or monitoring off,
// answers an unknown state and level -1.
//
//   UIDevice::currentDevice()->setBatteryMonitoringEnabled(true);
//   float level = UIDevice::currentDevice()->batteryLevel();   // 0 to 1, or -1
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/controllers/UIViewController.h"

// Posted (no object) when turnDevice() turns the phone in the hand.
inline constexpr const char* UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

enum class UIDeviceOrientation {
    Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6,
};

enum class UIDeviceBatteryState { Unknown = 0, Unplugged = 1, Charging = 2, Full = 3 };

class UIDevice : public NSObject {
    JV_CLASS(UIDevice, NSObject)
public:
    static std::shared_ptr<UIDevice> currentDevice();

    // "16.0" unless a test says otherwise.
    const std::string& systemVersion() const { return m_systemVersion; }
    void setSystemVersion(std::string version) { m_systemVersion = std::move(version); }
    // The leading decimal number of the version ("10.3.1" gives 10.3).
    double systemVersionNumber() const;

    UIDeviceOrientation orientation() const { return m_orientation; }
    UIInterfaceOrientation interfaceOrientation() const { return m_interfaceOrientation; }
    void setInterfaceOrientation(UIInterfaceOrientation orientation) { m_interfaceOrientation = orientation; }

    // Whether the device takes orientation orders (setOrientation).
    bool respondsToSetOrientation() const { return m_takesOrientation; }
    void setRespondsToSetOrientation(bool v) { m_takesOrientation = v; }
    // The raw orientation number; ignored when the device takes no orders.
    void setOrientation(long orientation);
    int setOrientationCount() const { return m_setCount; }
    // The user turns the phone: the device's orientation only (the
    // interface follows when a screen orders it), then the notification.
    void turnDevice(UIDeviceOrientation orientation);

    bool isBatteryMonitoringEnabled() const { return m_batteryMonitoring; }
    void setBatteryMonitoringEnabled(bool enabled) { m_batteryMonitoring = enabled; }
    UIDeviceBatteryState batteryState() const;
    float batteryLevel() const;
    // Where the power supplies are listed (tests); empty: the system's.
    void setPowerSupplyDirectory(std::string directory) { m_powerSupplies = std::move(directory); }

    // Back to the defaults (portrait, "16.0", takes orders, no battery
    // monitoring).
    void reset();

private:
    std::string m_systemVersion { "16.0" };
    UIDeviceOrientation m_orientation { UIDeviceOrientation::Portrait };
    UIInterfaceOrientation m_interfaceOrientation { UIInterfaceOrientation::Portrait };
    int m_setCount { 0 };
    bool m_takesOrientation { true };
    bool m_batteryMonitoring { false };
    std::string m_powerSupplies;
};
