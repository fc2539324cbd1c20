#pragma once
// JVSelectFeatureViewController: the functions of one device or group for
// scene actions, or (condition mode) the points of a device an automation
// may watch, each opening its condition picker. A tap opens the function's value dialog; each saved value
// is kept per row (and shown in it) until Next turns them, in the list's
// order, into "dpIssue" or "deviceGroupDpIssue" actions of the edit
// session. Opened for an existing action, the screen opens that action's
// dialog at once and a saved value replaces the action where it stands.
//
//   JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(devId, false, "", usedPoints, true);
//
// Without allowMultiDP the functions whose point the scene already sets
// (selectedDpIds, compared by id) come last, dimmed and not tappable.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneFunctionModels.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelectFeatureViewController : public JXBaseViewController {
    JV_CLASS(JVSelectFeatureViewController, JXBaseViewController)
public:
    using FeaturePtr = std::shared_ptr<JarvoSmartSceneFeatureModel>;

    void setEntityId(std::string id) { m_entityId = std::move(id); }
    void setDeviceId(std::string id) { m_deviceId = std::move(id); }
    void setGroupId(std::string id) { m_groupId = std::move(id); }
    void setAllowMultiDP(bool allow) { m_allowMultiDP = allow; }
    void setSelectedDpIds(std::vector<std::string> ids) { m_selectedDpIds = std::move(ids); }
    void setTaskListPosition(std::int64_t position) { m_position = position; }
    void setActionModel(std::shared_ptr<JarvoSmartSceneActionModel> action) { m_action = std::move(action); }
    bool isEditingDp() const { return m_action != nullptr; }
    // Condition mode: the device's points an automation may watch; a tap
    // opens the point's condition picker.
    void setIsCondition(bool condition) { m_isCondition = condition; }
    bool isCondition() const { return m_isCondition; }

    void viewDidLoad() override;

    // The list in display order and which rows are dimmed.
    const std::vector<FeaturePtr>& sortedFeatureArray() const { return m_sorted; }
    const std::vector<bool>& selectedRows() const { return m_selectedRows; }
    bool loaded() const { return m_loaded; }
    void getActionDpListSuccess(const std::vector<FeaturePtr>& functions);
    // Condition mode's list: free points, then used ones, then those a
    // multi-control group holds (dimmed, its name on the right).
    void getConditionDPListSuccess(const std::vector<JarvoSmartSceneDPModel>& points);
    const std::vector<JarvoSmartSceneDPModel>& conditionPoints() const { return m_points; }
    // By row: the multi-control group's name, "" for a point of none.
    const std::vector<std::string>& multiControlNames() const { return m_multiControlNames; }
    void tapRow(std::size_t row);
    void next();

    // Functions in display order: unselected, then those whose first point
    // the scene already sets; `selected` marks the latter.
    static std::vector<FeaturePtr> sortFeatures(const std::vector<FeaturePtr>& kept, const std::vector<std::string>& selectedDpIds,
        bool allowMultiDP, std::vector<bool>* selected);
    static std::string createKeyWithFeatureModel(const FeaturePtr& function, std::size_t row);
    static std::size_t indexOfEditingActionDp(const JarvoSmartSceneActionModel& action, const std::vector<FeaturePtr>& sorted);
    // The action of a function's chosen value; nullptr (after an alert) when
    // the device is gone or an offline sub-device.
    static std::shared_ptr<JarvoSmartSceneActionModel> createActionModelWithFeatureModel(const FeaturePtr& function,
        const std::string& groupId);

private:
    const std::shared_ptr<JVTableView>& tableView();
    void loadData();
    void rebuild();
    void rebuildConditions();
    void tapConditionRow(std::size_t row);
    void dialogReport(std::size_t row, bool chosen);
    void nextItemAction(JVNavigationBarItem& item);

    std::string m_entityId, m_deviceId, m_groupId;
    bool m_allowMultiDP { true };
    std::vector<std::string> m_selectedDpIds;
    std::int64_t m_position { -1 };
    std::shared_ptr<JarvoSmartSceneActionModel> m_action;
    bool m_isCondition { false };
    std::vector<JarvoSmartSceneDPModel> m_points;
    std::vector<std::string> m_multiControlNames;

    std::vector<FeaturePtr> m_sorted;
    std::vector<bool> m_selectedRows;
    std::map<std::string, bool> m_cachedUserAction;
    std::map<std::string, std::shared_ptr<JarvoSmartSceneActionModel>> m_cachedActionModel;
    bool m_hadPoped { false };
    bool m_loaded { false };
    std::shared_ptr<JVTableView> m_tableView;
    JVNavigationBarItemPtr m_next;
};
