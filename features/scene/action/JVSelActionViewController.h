#pragma once
// JVSelActionViewController: the action type menu: run a tap-to-run
// scene, switch automations, send a notice, wait, or operate a device;
// which rows show depends on the menu type (0 device only; 2 all five;
// otherwise automations, delay and device). On a tap-to-run scene the
// run-scene and notice rows are dimmed and a tap only shows a passing
// message. Nothing in the app opens it (JVSceneActionNavigation can).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "uikit/base/JXBaseViewController.h"

class JVSceneActionRows;

struct JVSceneSelectActionEntity {
    std::string title;
    std::string subTitle;
    // 0 run scene, 1 automation, 2 notice, 3 delay, 4 device.
    unsigned type { 0 };
};

class JVSelActionViewController : public JXBaseViewController {
    JV_CLASS(JVSelActionViewController, JXBaseViewController)
public:
    void setType(std::uint64_t type) { m_type = type; }
    void setDeviceType(std::uint64_t kind) { m_deviceType = kind; }
    void setSceneExtraInfo(Value extra) { m_extra = std::move(extra); }

    void viewDidLoad() override;
    // The rows of a menu type, with the counts of the edited rule.
    static std::vector<JVSceneSelectActionEntity> availableActions(std::uint64_t type);
    void clickHeaderIndex(std::size_t index);

private:
    std::uint64_t m_type { 0 };
    std::uint64_t m_deviceType { 0 };
    Value m_extra = Value::dict();
    std::vector<JVSceneSelectActionEntity> m_entries;
    std::shared_ptr<JVSceneActionRows> m_rows;
};
