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
#include <optional>
#include <string>
#include <vector>

#include "features/family/biz/JVSmartMemberRecords.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "uikit/base/JXBaseViewController.h"

class JVNavigationBarItem;
class JVTabPagingContainer;
class JVTableView;
class UIScrollView;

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

// The scenes page: tap-to-run scenes and automations on two pages under a
// segmented control, each rule a coloured card, an empty view on a page
// without rules.
class JVFamilyAvailableSceneViewController : public JXBaseViewController,
                                             public JVTabPagingContainerDataSource,
                                             public JVTabPagingContainerDelegate,
                                             public JVSegmentControlDelegate {
    JV_CLASS(JVFamilyAvailableSceneViewController, JXBaseViewController)
public:
    void setHomeID(std::int64_t homeId) { m_homeId = homeId; }
    void setMemberID(std::int64_t memberId) { m_memberId = memberId; }
    std::vector<JVSmartMemberAuthSceneModel>& authRuleList() { return m_rules; }
    void setAuthRuleList(std::vector<JVSmartMemberAuthSceneModel> rules) { m_rules = std::move(rules); }
    void setDoneCallback(std::function<void()> done) { m_done = std::move(done); }
    // The save item's title; empty: "jv_alert_confirm".
    void setRightTitle(std::string title) { m_rightTitle = std::move(title); }
    bool saveEnabled() const;
    bool loaded() const { return m_loaded; }
    // 0 the tap-to-run scenes, 1 the automations.
    long currentPage() const;
    void showPage(long index);
    // The page's empty view while it has no rules; nullptr otherwise.
    std::shared_ptr<UIView> emptyViewOfPage(long index) const;
    const std::shared_ptr<JVSegmentedControl>& segment() const { return m_segment; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // By the rule's id.
    void flip(const std::string& ruleId);
    void doneBtnAction();

    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;

private:
    void setUp();
    void reload();
    void fillPage(std::size_t index, std::int64_t genre);
    std::int64_t m_homeId { 0 };
    std::int64_t m_memberId { 0 };
    std::string m_rightTitle;
    std::vector<JVSmartMemberAuthSceneModel> m_rules;
    std::vector<std::string> m_baseline;
    std::function<void()> m_done;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_paging;
    std::vector<std::shared_ptr<UIScrollView>> m_pages;
    std::vector<std::shared_ptr<UIView>> m_emptyViews { nullptr, nullptr };
    std::shared_ptr<JVNavigationBarItem> m_saveItem;
    bool m_loaded { false };
};
