#pragma once
// JVFamilySettingViewController: one home's settings: its name, rooms and
// place, its members with their roles and invitation states, the hand-over
// of the home (owner only, to a member who joined) and, at the bottom,
// leaving it (removing it, for the owner). What the user may change
// follows its role in the home as the cloud reports it: owners and admins
// rename it, place it on the map and manage its rooms; the cloud refuses
// the rest anyway.
//
// The room count and the member list are fetched together on each
// appearance, with a time limit (JVFamilySettingLoader); the table stays
// empty until the first answer.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVFamilyOwnershipViewController;
class JVFamilySettingLoader;
class JVTableView;

// The analytics service's identifiers of the page's events; they must stay as they are.
inline constexpr const char* JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER = "5b4d42aad6c52fb01da95477eb5eefe1";
inline constexpr const char* JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER_CONFIRM = "6f3307b1614db9d2ce7f610b5af60d7d";
inline constexpr const char* JV_EVENT_FAMILY_REMOVE_FAMILY = "169621c7b598485c8527d59ae0e6f323";

class JVFamilySettingViewController : public JXBaseViewController, public JVSmartFamilyBizFamilyManagementProtocol {
    JV_CLASS(JVFamilySettingViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JVTableView> tableView();

    void requestViewData();
    void loadData();
    bool isAdmin() const;
    std::int64_t ownRole() const;
    // Members who joined and are not the owner: who may take the home over.
    std::vector<JarvoSmartHomeMemberModel> memberAndAdminList() const;
    // Administrators see the add-member row and everyone the bottom row,
    // unless a brand's JVFamilyModuleConfigProtocol hides them.
    bool canShowAddMemberCell() const;
    bool canShowRemoveFamilyCell() const;

    void editFamilyName();
    // Presents the add-member screen in its own navigation controller.
    void addMember();
    // Pushes the member's detail.
    void showMemberInfo(const JarvoSmartHomeMemberModel& member);
    void editRoomManagement();
    // Presents the location picker; its save places the home and closes it.
    void editFamilyAddress();
    // The hand-over sheet, over this page.
    void showOwnershipView();
    std::shared_ptr<JVFamilyOwnershipViewController> ownershipSheet() const { return m_ownershipSheet.lock(); }
    void showTransferOwnership(const JarvoSmartHomeMemberModel& member);
    void leaveFamily();

    void showLeaveFamilyAlertActionSheetWithMemberId_homeId(std::int64_t memberId, std::int64_t homeId) override;
    void showDismissFamilyAlertActionSheetWithMemberId_homeId(std::int64_t memberId, std::int64_t homeId) override;

    std::int64_t roomListCount() const { return m_roomListCount; }
    const std::vector<JarvoSmartHomeMemberModel>& memberList() const { return m_memberList; }

private:
    void confirmLeave(bool remove, std::int64_t memberId, std::int64_t homeId);
    void leaveDone(bool remove, std::size_t homesBefore);

    std::int64_t m_homeId { 0 };
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVFamilySettingLoader> m_loader;
    std::int64_t m_roomListCount { 0 };
    std::vector<JarvoSmartHomeMemberModel> m_memberList;
    std::optional<JarvoSmartHomeMemberModel> m_currentMemberInfo;
    bool m_loaded { false };
    std::weak_ptr<JVFamilyOwnershipViewController> m_ownershipSheet;
};
