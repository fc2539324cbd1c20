#pragma once
// JVMessageCenterViewController: the message centre ("messageCenter"): three
// tabs (alarms, home messages, notices), each a list paged by 15 and grouped
// by day, and an edit mode that selects rows, marks alarms read and deletes.
// An alarm row opens the alarms of its source: the same page in its detail
// form; a detail page left with no alarm takes its source off the alarm
// tab. Each list keeps its state in a JVMessageListState; a tab loads when
// first shown and again after a failed first load; a pull reloads it and
// its footer loads more.
//
// Each tab carries a red point while the cloud ("jarvo.m.msg.new") knows
// an unread message of its kind; a centre opened on no valid tab opens on
// the first with a point. Leaving the centre posts
// kJVNotificationDidBackFromMessageCenter, so the me tab renews its dot.
//
// Every cloud answer holds the page weakly; failures show their error.
//
// Thread-safety: main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/list/JVMessageListState.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

inline constexpr const char* kJVNotificationDidBackFromMessageCenter = "kJVNotificationDidBackFromMessageCenter";
inline constexpr const char* kNotificationMessageRemoveAllAlarmDetail = "kNotificationMessageRemoveAllAlarmDetail";

class JVMessageCenterViewController : public JXBaseViewController {
    JV_CLASS(JVMessageCenterViewController, JXBaseViewController)
public:
    using RedPoints = std::array<bool, 3>;
    // The centre, opening on `category` (0 alarms, 1 home messages, 2 notices);
    // any other value opens on the first tab with a red point.
    explicit JVMessageCenterViewController(int category = -1);
    ~JVMessageCenterViewController() override;
    // The tab a centre opens on.
    static int firstTab(int category, const RedPoints& points);
    // The red points of an answer of "jarvo.m.msg.new"; a missing key is none.
    static RedPoints redPointsOf(const Value& answer);
    // The detail form: the alarms of one source.
    static std::shared_ptr<JVMessageCenterViewController> alarmDetail(const JarvoSmartMessageListModel& source);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    int selectedTab() const { return m_tab; }
    void selectTab(int tab);
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    const JVMessageListState& state() const { return m_states[std::size_t(m_tab)]; }
    JVMessageListState& state() { return m_states[std::size_t(m_tab)]; }
    std::shared_ptr<JVTableView> tableView() const { return m_table; }

    void loadFirstPage();
    // The pull: the list from its first page again (not while editing).
    void reload();
    void loadMore();
    void deleteSelected();
    void markSelectedRead();
    void toggleSelectAll();
    const RedPoints& redPoints() const { return m_redPoints; }
    void refreshRedPoints(std::function<void()> done = {}, std::function<void(const NSError&)> failed = {});

private:
    void reloadRows();
    void tapRow(const JarvoSmartMessageListModel& message);
    void received(int tab, std::vector<JarvoSmartMessageListModel> page, bool replace);
    void request(int tab, std::int64_t offset, std::function<void(std::vector<JarvoSmartMessageListModel>)> success,
        std::function<void(const NSError&)> failure);
    void updateBars();
    void showRedPoints();
    void updateRefreshControls();
    void sourceEmptied(const std::string& msgSrcId);

    bool m_detail { false };
    int m_type { -1 };
    RedPoints m_redPoints {};
    std::vector<std::shared_ptr<UIView>> m_redPointViews;
    std::shared_ptr<UIButton> m_selectAllButton;
    std::optional<JarvoSmartMessageListModel> m_source;
    int m_tab { 0 };
    bool m_editing { false };
    std::array<JVMessageListState, 4> m_states { JVMessageListState(JVMessageListState::PageType::Alarms),
        JVMessageListState(JVMessageListState::PageType::HomeMessages),
        JVMessageListState(JVMessageListState::PageType::Notices),
        JVMessageListState(JVMessageListState::PageType::AlarmDetail) };
    std::vector<std::shared_ptr<UIButton>> m_tabButtons;
    std::shared_ptr<UIView> m_bottomBar;
    std::shared_ptr<UIButton> m_deleteButton;
    std::shared_ptr<UIButton> m_readButton;
    std::shared_ptr<JVTableView> m_table;
};
