#pragma once
// JVSceneSelectDeviceViewController: the device and group picker of scene
// actions. A strip of page titles (all devices, then each room) over the
// page's rows; a tap on a row opens the function list of the device or
// group (with the points the scene already sets on it), the device's own
// panel, or refuses an empty group or an offline sub-device with an alert.
//
//   JVSmartSceneUtil::gotoSelectActionDevice();
//
// The lists load once per screen; a failed load shows the error and keeps
// the loading view.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneSelectDeviceDataSource.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSceneActionRows;
class UIButton;
class UIScrollView;

class JVSceneSelectDeviceViewController : public JXBaseViewController {
    JV_CLASS(JVSceneSelectDeviceViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDeviceType(std::uint64_t kind) { m_deviceType = kind; }
    void setSceneExtraInfo(Value extra) { m_extra = std::move(extra); }
    void setEntitySubIds(std::string ids) { m_subIds = std::move(ids); }
    std::uint64_t deviceType() const { return m_deviceType; }
    const Value& sceneExtraInfo() const { return m_extra; }
    const std::string& entitySubIds() const { return m_subIds; }

    void viewDidLoad() override;

    const std::shared_ptr<JVSceneSelectDeviceDataSource>& dataSource() const { return m_source; }
    std::size_t currentPage() const { return m_page; }
    void selectPage(std::size_t page);
    void tapRow(std::size_t row);
    bool loaded() const { return m_loaded; }

private:
    void updatePages();
    void showPage();

    std::uint64_t m_deviceType { 0 };
    Value m_extra = Value::dict();
    std::string m_subIds;
    std::shared_ptr<JVSceneSelectDeviceDataSource> m_source;
    std::shared_ptr<UIScrollView> m_strip;
    std::vector<std::shared_ptr<UIButton>> m_tabs;
    std::shared_ptr<JVSceneActionRows> m_rows;
    std::size_t m_page { 0 };
    bool m_loaded { false };
};
