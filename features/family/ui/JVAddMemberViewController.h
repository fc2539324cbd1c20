#pragma once
// JVAddMemberViewController: adds a member to a home, or (with
// setLinkMemberId) links an account to a member the home only names. A
// name (adding) and optionally an account; with an account a role, and
// for a custom member the rooms, scenes and automations it may use.
//
// Save: the add or link, then, for a custom member only, the room and the
// scene rights, each call with a time limit (kStepLimit) on the platform
// clock. A save after a time-out sends nothing new while the first call
// may still succeed: it waits for that call's answer, and a success that
// came late is used as it is. The screen stays until all of them ended; a refused add or link
// keeps it open with what was typed, an account of another region gets its
// own alert (its support page opens over HTTPS, naming neither the account
// nor the home); a rights save that failed is shown, saying what was
// saved, before the screen closes. Linking loads the member's own rights
// and saves a list only when the user changed it.
//
// The viewer's own role comes from the cloud's member list: an admin
// cannot give the admin role; without its own record the screen shows the
// error and offers no role but the ordinary one.
//
// Panel mode (a panel page's name in setPanelPage): the results go to that
// page (JVSmartFamilyBiz).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/table/JVTableViewManagerDelegate.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVNavigationBarItem;
class JVTableView;
class JVFamilyJurisdictionViewController;

class JVAddMemberViewController : public JXBaseViewController, public JVTableViewManagerDelegate {
    JV_CLASS(JVAddMemberViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kStepLimit = 10.0;

    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }
    std::int64_t homeId() const { return m_homeId; }
    // Link mode: the member to give an account, and its current role.
    void setLinkMemberId(std::int64_t memberId, std::int64_t role)
    {
        m_linkMemberId = memberId;
        m_addedMemberRole = role;
    }
    bool isLinking() const { return m_linkMemberId > 0; }
    void setPanelPage(std::string page) { m_panelPage = std::move(page); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JVTableView> tableView();

    bool respondsToInvokeAction() const override { return true; }
    void tableView_invokeActionWithName_param(UITableView& tableView, const std::string& name, const Value& param) override;

    std::int64_t addedMemberRole() const { return m_addedMemberRole; }
    std::optional<std::int64_t> ownRole() const { return m_me ? std::optional(m_me->role) : std::nullopt; }
    // True once the viewer's own record answered, either way.
    bool loaded() const { return m_loaded; }
    bool saveEnabled() const;
    bool saving() const { return m_saving; }
    std::shared_ptr<JVFamilyJurisdictionViewController> jurisdictionSheet() const { return m_sheet.lock(); }
    const std::vector<JVSmartMemberAuthRoomModel>& authRoomList() const { return m_authRoomList; }
    const std::vector<JVSmartMemberAuthSceneModel>& authSceneList() const { return m_authSceneList; }
    // Rights chosen on the pages (what opening them and confirming does).
    void setAuthRoomList(std::vector<JVSmartMemberAuthRoomModel> rooms);
    void setAuthSceneList(std::vector<JVSmartMemberAuthSceneModel> rules);
    // The last save's outcome text, when it had something to report.
    const std::string& savedReport() const { return m_savedReport; }

    void loadData();
    void showJurisdictionView();
    void showAvailableRoomsVC();
    void showAvailableRulesVC();
    void save();

private:
    struct Save;
    struct MemberCall;
    void reloadAuthSection();
    void saveRights(std::shared_ptr<Save> save);
    void finishSave(std::shared_ptr<Save> save);
    void remindAlertWithError(const NSError& error);
    void openSupportPage();

    std::int64_t m_homeId { 0 };
    std::int64_t m_linkMemberId { 0 };
    std::string m_panelPage;
    std::string m_nickName;
    std::string m_countryCode;
    std::string m_countryName;
    std::string m_userAccount;
    std::int64_t m_addedMemberRole { 0 };
    std::vector<JVSmartMemberAuthRoomModel> m_authRoomList;
    std::vector<JVSmartMemberAuthSceneModel> m_authSceneList;
    bool m_roomsChosen { false };
    bool m_rulesChosen { false };
    std::optional<JarvoSmartHomeMemberModel> m_me;
    bool m_loaded { false };
    bool m_saving { false };
    // The add or link sent last; it outlives a time-out, so a retry waits
    // for its late answer instead of adding the member a second time.
    std::shared_ptr<MemberCall> m_memberCall;
    std::string m_savedReport;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVNavigationBarItem> m_saveItem;
    std::weak_ptr<JVFamilyJurisdictionViewController> m_sheet;
};
