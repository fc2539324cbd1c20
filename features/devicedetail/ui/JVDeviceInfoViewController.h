#pragma once
// JVDeviceInfoViewController: a device's identity and network facts as
// lines of "title:  value": its id (with a copy button), Wi-Fi strength,
// IP and MAC address, time zone, how a mesh node is online, the signal the
// device itself reports while the page is open and, for a camera, its
// owner. The cloud's hardware answer fills the lines once, on load.
//
//   auto info = std::make_shared<JVDeviceInfoViewController>();
//   info->setDevId(devId);
//   info->setIsCamera(true);   // no Wi-Fi strength or MAC line; the owner on top
//
// Thread-safety: main queue only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class JVTableViewManagerDelegate;
class JVDeviceInfoService;
class JarvoSmartDevice;

class JVDeviceInfoViewController : public JXBaseViewController, public JarvoSmartDeviceDelegate {
    JV_CLASS(JVDeviceInfoViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    struct Line {
        std::string titleKey;
        std::string value;
        bool operator==(const Line&) const = default;
    };
    // The lines of the cloud's hardware answer for a device record's facts;
    // empty values are left out; a camera's page has no Wi-Fi strength or
    // MAC line unless the device is a mesh node.
    static std::vector<Line> linesFor(const std::string& devId, std::uint64_t deviceType, bool online, bool meshBleOnline,
        const std::string& recordTimezone, const Value& answer, bool camera = false);
    // The live signal line's value: dBm at or below 0, a percentage up to
    // 98, none above or for a report that is not a whole number.
    static std::string signalText(const std::string& signal);
    // The lines after a signal report: the old signal line goes, the new
    // one (if any) comes last; an empty report changes nothing.
    static std::vector<Line> withSignal(std::vector<Line> lines, const std::string& signal);

    void setDevId(std::string v) { m_devId = std::move(v); }
    void setIsCamera(bool v) { m_isCamera = v; }
    bool isCamera() const { return m_isCamera; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    const std::vector<Line>& lines() const { return m_lines; }
    bool loaded() const { return m_loaded; }

    void device_signal(JarvoSmartDevice&, const std::string& signal) override;
    void copyVirtualId();

private:
    void reload();
    void getSignal();
    void getDevShared();
    void insertOwner(const std::string& owner);

    std::string m_devId;
    bool m_isCamera { false };
    std::vector<Line> m_lines;
    bool m_loaded { false };
    std::shared_ptr<JVDeviceInfoService> m_service;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVTableViewManagerDelegate> m_actions;
};
