#pragma once
// The sharing screens: who a device or group is shared with
// (JVSingleDeviceShareViewController, and JVGroupShareViewController, its
// twin for a group), the form that adds one
// more account (JVSHAddShareUserViewController), what others share with
// the user (JVSHReceiveShareViewController) with each sharer's devices
// and remark (JVSHReceiveShareDetailViewController), and the page on why
// a device cannot be shared this way (JVJXShareHelpViewController).
//
// Every screen owns one share facade and reads the cloud each time it is
// shown; a failure shows the error and keeps what the screen showed. The
// add form's finish and the share page's removal start no second call
// while one is on their way; the received pages' removals do not wait for
// each other, each answer finding its row by id. The add form turns the
// cloud's different-region refusal ("USER_DIFFIENT_COUNTRY_URL") into its
// own alert.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/device/Model/JarvoSmartShareModel.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"

class JVDeviceAddShareUserCell;
class JVTableView;
class JVTableViewMaker;
class JarvoSmartHomeDeviceShare;

// The table the sharing screens lay below their bar, and the facade.
class JVShareTableScreen : public JXBaseViewController {
    JV_CLASS(JVShareTableScreen, JXBaseViewController)
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JVTableView> tableView();
    std::shared_ptr<JarvoSmartHomeDeviceShare> deviceShare() const { return m_deviceShare; }
    // The row identifiers of the screen's table and their cells.
    virtual void cellClasses(JVTableViewMaker& m) const;

protected:
    virtual std::string titleKey() const = 0;
    // Plain, but for the received list's grouped rows.
    virtual UITableViewStyle tableStyle() const { return UITableViewStyle::Plain; }

private:
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JarvoSmartHomeDeviceShare> m_deviceShare;
};

class JVSingleDeviceShareViewController : public JVShareTableScreen {
    JV_CLASS(JVSingleDeviceShareViewController, JVShareTableScreen)
public:
    // A device page, or a group page when the group id is set.
    void setDevId(std::string v) { m_devId = std::move(v); }
    void setGroupId(std::string v) { m_groupId = std::move(v); }
    const std::string& devId() const { return m_devId; }
    const std::string& groupId() const { return m_groupId; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    // Reads the member list and shows it.
    void loadData();
    void removeMember(const JarvoSmartShareMemberModel& member);
    void addShare();
    const std::vector<JarvoSmartShareMemberModel>& members() const { return m_members; }
    bool loaded() const { return m_loaded; }
    std::shared_ptr<UIButton> addShareBtn() const { return m_addShareBtn; }

protected:
    std::string titleKey() const override { return "jv_share_add_device"; }

private:
    void reload();

    std::shared_ptr<UIButton> m_addShareBtn;
    std::string m_devId, m_groupId;
    std::vector<JarvoSmartShareMemberModel> m_members;
    bool m_loaded { false };
    bool m_removing { false };
};

// The group's twin of the device page: the same page, for the group id set.
class JVGroupShareViewController : public JVSingleDeviceShareViewController {
    JV_CLASS(JVGroupShareViewController, JVSingleDeviceShareViewController)
public:
    JVGroupShareViewController() = default;
    explicit JVGroupShareViewController(std::string groupId) { setGroupId(std::move(groupId)); }
};

class JVSHAddShareUserViewController : public JVShareTableScreen {
    JV_CLASS(JVSHAddShareUserViewController, JVShareTableScreen)
public:
    void setDevIds(std::vector<std::string> v) { m_devIds = std::move(v); }
    void setGrouIds(std::vector<std::string> v) { m_grouIds = std::move(v); }
    void setHomeId(std::int64_t v) { m_homeId = v; }
    // One device (type non-zero) or one group (type 0); else several devices.
    void setIsSingleDeviceShare(bool v) { m_single = v; }
    void setType(unsigned v) { m_type = v; }

    void viewDidLoad() override;
    void setAccountText(const std::string& text);
    // The form's choice, read from its cell (empty before it shows).
    std::string countryCode();
    std::string countryName();
    // The finish button.
    void rightBtnAction();
    bool inFlight() const { return m_inFlight; }
    // The account as last sent (trimmed).
    const std::string& account() const { return m_account; }
    // The help centre's page about the refused account: `success` gets its
    // link; a lookup that fails or finds no page ends in `failure`.
    void getDomainSuccess(std::function<void(const std::string& url)> success, std::function<void(const NSError&)> failure);
    // A web link opens in the web container; anything else opens nothing.
    void gotoWebWithURL(const std::string& url);

    // Spaces and tabs off both ends; line breaks stay.
    static std::string trimmed(const std::string& text);

protected:
    std::string titleKey() const override { return "new_share"; }

private:
    void loadData();
    void remindAlertWithError(const NSError& error);
    void done();
    std::shared_ptr<JVDeviceAddShareUserCell> formCell();

    std::vector<std::string> m_devIds, m_grouIds;
    std::int64_t m_homeId { 0 };
    bool m_single { true };
    unsigned m_type { 1 };
    std::string m_account;
    bool m_inFlight { false };
};

// Read each time it shows; a swipe on a sharer's row offers to remove the
// share with them, asked first; nobody sharing shows the empty view.
class JVSHReceiveShareViewController : public JVShareTableScreen {
    JV_CLASS(JVSHReceiveShareViewController, JVShareTableScreen)
public:
    void viewWillAppear(bool animated) override;
    // Reads the sharers; an empty answer shows the empty view.
    void loadData();
    // The table anew, one row per sharer.
    void loadTableView(const std::vector<JarvoSmartShareMemberModel>& sharers);
    // Asks, then removes the relation and its row.
    void deleteCellAction_indexPath(const JarvoSmartShareMemberModel& sharer, const NSIndexPath& indexPath);
    const std::vector<JarvoSmartShareMemberModel>& sharers() const { return m_sharers; }
    bool loaded() const { return m_loaded; }

    std::optional<std::string> titleForEmptyView() override;

protected:
    std::string titleKey() const override { return "personal_device_receive_share_title"; }
    UITableViewStyle tableStyle() const override { return UITableViewStyle::Grouped; }

private:
    void confirmRemoval(const JarvoSmartShareMemberModel& sharer);

    std::vector<JarvoSmartShareMemberModel> m_sharers;
    bool m_loaded { false };
};

class JVSHReceiveShareDetailViewController : public JVShareTableScreen {
    JV_CLASS(JVSHReceiveShareDetailViewController, JVShareTableScreen)
public:
    void setMemberId(std::int64_t v) { m_memberId = v; }
    void viewDidLoad() override;
    // Reads the sharer's detail, once, when the page loads.
    void loadData();
    // Asks, then gives the device back and takes its row away.
    void removeShareDevice_indexPath(const std::string& devId, const NSIndexPath& indexPath);
    void confirmGiveBack(const std::string& devId);
    // Opens the remark page; its save updates the header in place.
    void editRemark();
    const std::optional<JarvoSmartReceiveMemberDetailModel>& detail() const { return m_detail; }
    // Its own "header" and "dev" rows.
    void cellClasses(JVTableViewMaker& m) const override;

protected:
    std::string titleKey() const override { return "user_share_detail"; }

private:
    void reload();

    std::int64_t m_memberId { 0 };
    std::optional<JarvoSmartReceiveMemberDetailModel> m_detail;
};

class JVJXShareHelpViewController : public JXBaseViewController {
    JV_CLASS(JVJXShareHelpViewController, JXBaseViewController)
public:
    void viewDidLoad() override;
    void initView();
    // The link: the current home's add-member page.
    void gotoHomeMemberMakingView();
};
