#pragma once
// JVSelectLockMemberViewController: for one door lock, the home members
// whose unlocking fires an automation ("a member comes home"). It lists
// the current home's members; ticks keep the order they were made in.
// "Next" turns them into one member condition (entity type 11) on the
// lock's unlock points and puts it into the rule being edited in place of
// the lock's first member condition (or appends it); nothing ticked
// removes that condition. The back button changes nothing.
//
//   auto picker = std::make_shared<JVSelectLockMemberViewController>();
//   picker->setDevId(lockId);
//   picker->setEntitySubIds("12,13");
//   nav->pushViewController(picker, true);
//
// After a failed member load the list stays empty and "Next" changes
// nothing: an empty list is not the user's choice of nobody.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "sdk/device/Objects/JarvoSmartHomeMember.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;
class JVNavigationBarItem;

class JVSelectLockMemberViewController : public JXBaseViewController {
    JV_CLASS(JVSelectLockMemberViewController, JXBaseViewController)
public:
    using ConditionPtr = std::shared_ptr<JarvoSmartSceneConditionModel>;

    void setDevId(std::string devId) { m_devId = std::move(devId); }
    void setEntitySubIds(std::string ids) { m_entitySubIds = std::move(ids); }
    // The member ids of an edited condition, in their stored order.
    void setSelectedIds(std::vector<std::string> ids) { m_selectedIds = std::move(ids); }

    // The condition of these members on the lock; nullptr for none.
    static ConditionPtr conditionFor(const std::string& devId, const std::string& entitySubIds,
        const std::vector<JarvoSmartHomeMemberModel>& members);
    // The member ids a member condition names.
    static std::vector<std::string> selectedIdsOf(const JarvoSmartSceneConditionModel& condition);

    // The lock's name as the condition shows it; empty without a lock.
    static std::string getDevNameWithId(const std::string& devId);

    void viewDidLoad() override;
    // Asks for the members, then puts up the bar and the table.
    void initView();
    void initTopBar();
    void initTableView();
    // The current home's members; a failure, or no home, is said.
    void loadMemberList();
    void handleResult(const std::vector<JarvoSmartHomeMemberModel>& members);
    // The members of the edited condition ticked, in its order; members
    // who left the home are dropped.
    void initSelectStatus();
    void tapMember(std::size_t index);
    // "Next": the ticks as the lock's member condition, handed back.
    void jv_naviRightItemAction();

    const std::vector<JarvoSmartHomeMemberModel>& members() const { return m_members; }
    const std::vector<JarvoSmartHomeMemberModel>& selectMemberArray() const { return m_selected; }
    bool loaded() const { return m_loaded; }
    // Each member a JVSelectLockMemberTableViewCell.
    const std::shared_ptr<JVTableView>& tableView();

private:
    void rebuild();
    void rightItemTapped(JVNavigationBarItem&) { jv_naviRightItemAction(); }

    std::string m_devId;
    std::string m_entitySubIds;
    std::vector<std::string> m_selectedIds;
    std::vector<JarvoSmartHomeMemberModel> m_members;
    std::vector<JarvoSmartHomeMemberModel> m_selected;
    std::shared_ptr<JVTableView> m_tableView;
    bool m_loaded { false };
};
