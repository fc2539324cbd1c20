#pragma once
// JVSceneFunctionPicker: the small device-function picker of the editor,
// until the full condition and action pickers exist. It lists the current
// home's devices; a device lists its switch data points as "on" and "off";
// a choice becomes a device action (or, for a condition, "when the point
// turns on/off") written into the edit session at `position`, and the page
// goes back to the editor.
//
//   auto picker = std::make_shared<JVSceneFunctionPicker>();
//   picker->setForCondition(false);
//   picker->setPosition(-1);                       // append
//   nav->pushViewController(picker, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartDeviceModel;
class UIScrollView;
class UIView;

class JVSceneFunctionPicker : public JXBaseViewController {
    JV_CLASS(JVSceneFunctionPicker, JXBaseViewController)
public:
    void setForCondition(bool condition) { m_condition = condition; }
    void setPosition(std::int64_t position) { m_position = position; }

    void viewDidLoad() override;

    // The records a choice makes (also what the routes' presets look like).
    static std::shared_ptr<JarvoSmartSceneActionModel> switchAction(const JarvoSmartDeviceModel& device,
        const std::string& dpId, const std::string& dpName, bool on);
    static std::shared_ptr<JarvoSmartSceneConditionModel> switchCondition(const JarvoSmartDeviceModel& device,
        const std::string& dpId, const std::string& dpName, bool on);

    void chooseDevice(const std::string& devId);
    void choose(const std::string& devId, const std::string& dpId, bool on);

private:
    void showDevices();
    void addHeldRows(const std::string& devId, const std::string& dpId, const std::string& name);
    void clearRows();
    std::shared_ptr<UIView> addRow(const std::string& text, const std::string& identifier, std::function<void()> tap);

    bool m_condition { false };
    std::int64_t m_position { -1 };
    std::shared_ptr<UIScrollView> m_scroll;
    std::vector<std::shared_ptr<UIView>> m_rows;
    double m_y { 0 };
};
