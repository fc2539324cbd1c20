#pragma once
// The pages on which the owner or an admin chooses what a custom member
// may use: JVFamilyAvailableRoomViewController (the home's rooms) and
// JVFamilyAvailableSceneViewController (its tap-to-run scenes, then its
// automations). Each lists what the opener hands over, or, with nothing
// handed over, the member's rights from the cloud (member 0: the offer to
// a member not yet added); a tap flips an entry; the save item is enabled
// only while the chosen set differs from the one the page started with.
// The page saves nothing: its done callback gives the opener the entries.
// A home without rooms shows the rooms page's empty view instead of its list.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/family/biz/JVSmartMemberRecords.h"
#include "uikit/base/JXBaseViewController.h"

class JVNavigationBarItem;
class JVTableView;

class JVFamilyAvailableRoomViewController : public JXBaseViewController {
    JV_CLASS(JVFamilyAvailableRoomViewController, JXBaseViewController)
public:
    void setHomeID(std::int64_t homeId) { m_homeId = homeId; }
    void setMemberID(std::int64_t memberId) { m_memberId = memberId; }
    std::vector<JVSmartMemberAuthRoomModel>& jurisdictionRooms() { return m_rooms; }
    void setJurisdictionRooms(std::vector<JVSmartMemberAuthRoomModel> rooms) { m_rooms = std::move(rooms); }
    void setDoneCallback(std::function<void()> done) { m_done = std::move(done); }
    // The save item's title; empty: "jv_alert_confirm".
    void setRightTitle(std::string title) { m_rightTitle = std::move(title); }
    bool saveEnabled() const;
    bool loaded() const { return m_loaded; }
    // Shown in the table's place while the home has no rooms.
    std::shared_ptr<UIView> listEmptyView() const { return m_emptyView; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void flip(std::size_t index);
    void doneBtnAction();

private:
    void setUp();
    void reload();
    std::int64_t m_homeId { 0 };
    std::int64_t m_memberId { 0 };
    std::string m_rightTitle;
    std::shared_ptr<UIView> m_emptyView;
    std::vector<JVSmartMemberAuthRoomModel> m_rooms;
    std::vector<std::int64_t> m_baseline;
    std::function<void()> m_done;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVNavigationBarItem> m_saveItem;
    bool m_loaded { false };
};

class JVFamilyAvailableSceneViewController : public JXBaseViewController {
    JV_CLASS(JVFamilyAvailableSceneViewController, JXBaseViewController)
public:
    void setHomeID(std::int64_t homeId) { m_homeId = homeId; }
    void setMemberID(std::int64_t memberId) { m_memberId = memberId; }
    std::vector<JVSmartMemberAuthSceneModel>& authRuleList() { return m_rules; }
    void setAuthRuleList(std::vector<JVSmartMemberAuthSceneModel> rules) { m_rules = std::move(rules); }
    void setDoneCallback(std::function<void()> done) { m_done = std::move(done); }
    bool saveEnabled() const;
    bool loaded() const { return m_loaded; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // By the rule's id.
    void flip(const std::string& ruleId);
    void doneBtnAction();

private:
    void setUp();
    void reload();
    std::int64_t m_homeId { 0 };
    std::int64_t m_memberId { 0 };
    std::vector<JVSmartMemberAuthSceneModel> m_rules;
    std::vector<std::string> m_baseline;
    std::function<void()> m_done;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVNavigationBarItem> m_saveItem;
    bool m_loaded { false };
};
