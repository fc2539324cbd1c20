#pragma once
// JVMessageCenterViewController: the message centre ("messageCenter"): a
// strip of three icons in the bar (alarms, home messages, notices) over a
// pager of their lists (JVMessageCenterContentViewController); a tap on an
// icon or a sideways swipe of the pages changes the tab. Each tab shows the
// list it names once, the first time it is chosen.
//
// Each icon carries a red point while the cloud ("jarvo.m.msg.new") knows
// an unread message of its kind, renewed as the centre shows, on every page
// change and when a list leaves edit mode. A centre opened on no valid tab
// opens on the first with a point. While a list edits, the pages do not
// swipe, the bar names the selection and "Done" ends editing instead of
// opening the settings. Leaving the centre posts
// kJVNotificationDidBackFromMessageCenter, so the me tab renews its dot.
//
// Thread-safety: main thread only.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "features/messages/list/JVMessageCenterContentViewController.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "platform/foundation/NSError.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTabPagingContainer;
class JVTableView;

inline constexpr const char* kJVNotificationDidBackFromMessageCenter = "kJVNotificationDidBackFromMessageCenter";

class JVMessageCenterViewController : public JXBaseViewController,
                                      public JVSegmentControlDelegate,
                                      public JVTabPagingContainerDataSource,
                                      public JVTabPagingContainerDelegate {
    JV_CLASS(JVMessageCenterViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using RedPoints = std::array<bool, 3>;
    // The centre, opening on `category` (0 alarms, 1 home messages, 2 notices);
    // any other value opens on the first tab with a red point.
    explicit JVMessageCenterViewController(int category = -1);
    ~JVMessageCenterViewController() override;
    // The tab a centre opens on.
    static int firstTab(int category, const RedPoints& points);
    // The red points of an answer of "jarvo.m.msg.new"; a missing key is none.
    static RedPoints redPointsOf(const Value& answer);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    int selectedTab() const { return m_selectedIndex; }
    // As a tap on the tab's icon.
    void selectTab(int tab);
    const std::shared_ptr<JVMessageCenterContentViewController>& page(int tab) const { return m_pages.at(std::size_t(tab)); }
    const std::shared_ptr<JVMessageCenterContentViewController>& currentPage() const { return page(m_selectedIndex); }
    const std::shared_ptr<JVSegmentedControl>& segment() const { return m_segment; }
    const std::shared_ptr<JVTabPagingContainer>& pagingView() const { return m_paging; }

    // The shown list's.
    bool isEditing() const { return currentPage()->isEditing(); }
    const JVMessageListState& state() const { return currentPage()->state(); }
    std::shared_ptr<JVTableView> tableView() const { return currentPage()->tableView(); }

    const RedPoints& redPoints() const { return m_redPoints; }
    void refreshRedPoints(std::function<void()> done = {}, std::function<void(const NSError&)> failed = {});

    // JVSegmentControlDelegate
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;
    // JVTabPagingContainerDataSource / Delegate
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;

private:
    void segmentIndexChanged(int index);
    void configNavigation();
    void makeSegment();
    void pageEditChanged(bool editing, long selectedCount);
    void rightItemTapped();
    void showRedPoints();

    int m_type { -1 };
    int m_selectedIndex { 0 };
    // The user chose a tab (a tap or a stroke): the red points' first
    // answer no longer picks one.
    bool m_tabPicked { false };
    RedPoints m_redPoints {};
    std::vector<std::shared_ptr<JVMessageCenterContentViewController>> m_pages;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_paging;
};
