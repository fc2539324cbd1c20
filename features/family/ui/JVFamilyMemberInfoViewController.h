#pragma once
// JVFamilyMemberInfoViewController: one member of a home as a viewer of
// that home sees it: name, picture, linked account, role, a custom
// member's rooms and scenes, its linked devices and the remove button.
// What the viewer may change follows its own role as the cloud's member
// list gives it (never the opener's word): the owner manages every other
// member, an administrator ordinary and custom members, the others nobody;
// anyone renames itself. When the viewer's own record cannot be found the
// error is shown and nothing is editable.
//
// Each appearance reloads (JVFamilyMemberLoader: one time limit per step,
// a newer load replacing an older one) and rebuilds the table.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/family/biz/JVFamilyMemberLoader.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class JVFamilyJurisdictionViewController;

class JVFamilyMemberInfoViewController : public JXBaseViewController {
    JV_CLASS(JVFamilyMemberInfoViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // No viewer role: the own record was not found.
    static constexpr std::int64_t kNoRole = -99;

    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }
    std::int64_t homeId() const { return m_homeId; }
    // The member shown; completed by the first load.
    void setMember(const JarvoSmartHomeMemberModel& member) { m_member = member; }
    const JarvoSmartHomeMemberModel& member() const { return m_member; }
    std::int64_t viewerRole() const { return m_viewerRole; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JVTableView> tableView();

    void requestViewDataWithCompletion(std::function<void()> completion);
    void loadData();

    bool isSelf() const;
    bool isAssociated() const { return !m_member.userName.empty(); }
    bool isAdmin() const { return m_viewerRole == JVSmartFamilyBiz::kOwner || m_viewerRole == JVSmartFamilyBiz::kAdmin; }
    bool managesMember() const;
    bool cannotEditMemberName() const { return !isSelf() && !managesMember(); }
    bool cannotEditAssociateMember() const { return isAssociated() || !managesMember(); }
    bool cannotEditMemberRole() const { return isSelf() || !managesMember(); }
    bool showRemoveMember() const { return !isSelf() && managesMember(); }
    bool showAuthEditCell() const { return m_member.role == JVSmartFamilyBiz::kCustom && isAdmin(); }

    void changeMemberName();
    void showAssociatedMember();
    void showJurisdictionViewWithRole(std::int64_t role);
    std::shared_ptr<JVFamilyJurisdictionViewController> jurisdictionSheet() const { return m_sheet.lock(); }
    void showAvailableRoomsVC();
    void showAvailableRulesVC();
    void removeMember();
    void memberClick(const std::string& devId);

    const std::vector<JVSmartMemberAuthRoomModel>& authRooms() const { return m_authRooms; }
    const std::vector<JVSmartMemberAuthSceneModel>& authRules() const { return m_authRules; }
    std::size_t loadsFinished() const { return m_loadsFinished; }

private:
    void updateHomeMemberRoleWithRole(std::int64_t role);

    std::int64_t m_homeId { 0 };
    JarvoSmartHomeMemberModel m_member;
    std::int64_t m_viewerRole { kNoRole };
    std::vector<JVSmartMemberLinkDeviceListModel> m_memberLinkDeviceList;
    std::vector<JVSmartMemberAuthRoomModel> m_authRooms;
    std::vector<JVSmartMemberAuthSceneModel> m_authRules;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVFamilyMemberLoader> m_loader;
    std::weak_ptr<JVFamilyJurisdictionViewController> m_sheet;
    std::size_t m_loadsFinished { 0 };
};
