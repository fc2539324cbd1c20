#pragma once
// JVDeviceBindListViewModel: the multi-control group of one key of the
// main device, as the group page shows and edits it: loading, adding a
// chosen key, saving the whole group with a rollback to the rows the cloud
// last confirmed, and switching the group on or off.
//
//   auto model = std::make_shared<JVDeviceBindListViewModel>();
//   model->getCurrentDpBindOtherDeviceList(devId, "1", nullptr, [=] { reload(); });
//   model->getSelectDeviceList(otherId, "2", [=] { model->saveDeviceBindMultiControl(model->datas(), name, id, reload); });
//
// One save runs at a time: a save while one runs restores the confirmed
// rows, shows that a save is under way and sends nothing. Every operation
// ends in exactly one completion on the main queue; the on/off one says
// whether the cloud confirmed the change.
//
// Thread-safety: main thread; blocks hold the view model weakly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/group/linkage/service/JVDeviceBindService.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class UIView;
class JVProgressHUD;

// One member row: a key of a device.
struct JVDeviceBindListModel {
    bool isMainDev { false };
    std::string devId;
    std::string dpId;
    // Empty for a row the cloud has not saved yet.
    std::string detailId;
    std::string multiControlId;
    std::string dpName;
    std::string iconURL;
    std::string deviceName;
    std::string roomName;
    double cellHeight { 72.0 };

    // From a member entry (or {"devId", "dpId"}), with the device facts of
    // the home cache.
    static JVDeviceBindListModel modelWithDic(const Value& dic, bool mainDev);
};

class JVDeviceBindListViewModel : public NSObject {
    JV_CLASS(JVDeviceBindListViewModel, NSObject)
public:
    using Completion = std::function<void()>;

    void getCurrentDpBindOtherDeviceList(const std::string& devId, const std::string& dpId,
        const std::shared_ptr<UIView>& view, Completion completion);
    void getSelectDeviceList(const std::string& devId, const std::string& dpId, Completion completion);
    void saveDeviceBindMultiControl(const std::vector<JVDeviceBindListModel>& rows, const std::string& groupName,
        const std::optional<std::string>& groupId, Completion completion);
    void setControlGroupStatus(bool enable, std::function<void(bool confirmed)> completion);
    JVDeviceBindListModel getDeviceModel(const std::string& devId, const std::string& dpId) const;

    // The save's business parameters for the rows.
    static Value savePayload(const std::vector<JVDeviceBindListModel>& rows, const std::string& groupName,
        const std::optional<std::string>& groupId);

    bool isEmpty() const { return m_isEmpty; }
    void setIsEmpty(bool empty) { m_isEmpty = empty; }
    bool enabled() const { return m_enabled; }
    bool isBindAuto() const { return m_isBindAuto; }
    bool isSaving() const { return m_saving; }
    const std::string& groupName() const { return m_groupName; }
    const std::string& multiControlId() const { return m_multiControlId; }
    const std::string& autoName() const { return m_autoName; }
    const std::string& mainDevId() const { return m_mainDevId; }
    const std::string& mainDevDpId() const { return m_mainDevDpId; }
    std::vector<JVDeviceBindListModel>& datas() { return m_datas; }
    const std::vector<JVDeviceBindListModel>& datasCopy() const { return m_datasCopy; }
    std::shared_ptr<JVDeviceBindService> bindService();

private:
    void rebuildRows(const Value& members);

    bool m_isEmpty { true };
    bool m_enabled { false };
    bool m_isBindAuto { false };
    bool m_saving { false };
    std::string m_groupName, m_multiControlId, m_autoName, m_mainDevId, m_mainDevDpId;
    std::vector<JVDeviceBindListModel> m_datas, m_datasCopy;
    std::shared_ptr<JVDeviceBindService> m_service;
    std::shared_ptr<JVProgressHUD> m_hud;
};
