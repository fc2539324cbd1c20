#pragma once
// JVSelActionViewController: the action type menu: run a tap-to-run
// scene, switch automations, send a notice, wait, or operate a device.
// Its rows and their taps are JVSceneSelectActionDatasource's, drawn by
// JVSceneSelectActionTableViewCell. Nothing in the app opens it
// (JVSmartSceneUtil can).
//
//   auto menu = std::make_shared<JVSelActionViewController>();
//   menu->setType(2);
//   nav->pushViewController(menu, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/scene/action/JVSceneSelectActionDatasource.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelActionViewController : public JXBaseViewController {
    JV_CLASS(JVSelActionViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kCellId = "HEADER_CELL_ID";

    std::uint64_t type() const { return m_type; }
    void setType(std::uint64_t type) { m_type = type; }
    std::uint64_t deviceType() const { return m_deviceType; }
    void setDeviceType(std::uint64_t kind) { m_deviceType = kind; }
    const Value& sceneExtraInfo() const { return m_extra; }
    void setSceneExtraInfo(Value extra) { m_extra = std::move(extra); }

    void viewDidLoad() override;
    // Made when the view loads.
    const std::shared_ptr<JVSceneSelectActionDatasource>& dataSource() const { return m_dataSource; }
    const std::shared_ptr<JVTableView>& tableview();
    // The row identifier of an entry's kind.
    static const char* identifierOfKind(unsigned kind);

private:
    std::uint64_t m_type { 0 };
    std::uint64_t m_deviceType { 0 };
    Value m_extra = Value::dict();
    std::shared_ptr<JVSceneSelectActionDatasource> m_dataSource;
    std::shared_ptr<JVTableView> m_tableview;
};
