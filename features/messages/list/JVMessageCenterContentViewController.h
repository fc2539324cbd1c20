#pragma once
// JVMessageCenterContentViewController: one list of the message centre:
// alarms (type 0, a row per source), home messages (1), notices (2), each a
// page of the centre's pager, or the alarms of one source (3), pushed from
// an alarm row. Lists load 15 at a time, run newest day first, reload on a
// pull and load more at their footer.
//
// Types 0 to 2 load the first time the centre names their type in
// kNotificationMessageViewDidChange; every tab change also ends their edit
// mode. The header's button starts edit mode: the first day's select-all
// box, the bottom bar's delete (and, for alarms, mark-read) and no pull.
// The owner hears every change of the edit state through the edit-option
// callback and hands its right bar item to the page
// (containerNaviRightItemAction): finish while editing, else the push
// settings.
//
// A source's page that reloads empty posts
// kNotificationMessageRemoveAllAlarmDetail and the alarm list drops the
// source; every page going posts kNotificationMessageReloadData, on which
// the alarm list redraws (read marks made on a source's page show).
//
// Every cloud answer holds the page weakly; failures show their error.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/center/JVMessageDaySectionHeader.h"
#include "features/messages/list/JVMessageListState.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "platform/foundation/NSError.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVMessageCenterBottomView;
class JVMessageTableHeader;
class JVTableView;
class UIGestureRecognizer;

inline constexpr const char* kNotificationMessageViewDidChange = "kNotificationMessageViewDidChange";
inline constexpr const char* kNotificationMessageReloadData = "kNotificationMessageReloadData";
inline constexpr const char* kNotificationMessageRemoveAllAlarmDetail = "kNotificationMessageRemoveAllAlarmDetail";

class JVMessageCenterContentViewController : public JXBaseViewController,
                                             public JVTabPagingContainerItemProtocol,
                                             public JVMessageSelectAllResponder {
    JV_CLASS(JVMessageCenterContentViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr int kDetailType = 3;
    using EditOptionCallback = std::function<void(bool editing, long selectedCount)>;

    explicit JVMessageCenterContentViewController(int type = 0);
    ~JVMessageCenterContentViewController() override;
    // The alarms of the row's source, with its bar set up and the edit
    // state shown on that bar.
    static std::shared_ptr<JVMessageCenterContentViewController> alarmDetail(const JarvoSmartMessageListModel& source);
    // The bar of a page in edit mode: "Edit" or the selection count in the
    // centre, "Done" on the right, no back item.
    static void showEditBar(UIViewController& page, long selectedCount, std::function<void()> finish);

    int type() const { return m_type; }
    const std::optional<JarvoSmartMessageListModel>& model() const { return m_model; }
    void setEditOptionCallback(EditOptionCallback block) { m_editOptionCallback = std::move(block); }
    // A sideways stroke over the list (not while editing): +1 towards the
    // next tab, -1 towards the previous.
    void setSwipeCallback(std::function<void(int step)> block) { m_swipeCallback = std::move(block); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::optional<std::string> titleForEmptyView() override;
    std::optional<std::string> imageNameForEmptyView() override { return std::string("jv_message_empty"); }
    // The list runs to the screen's bottom edge: the indicator stays out of it.
    bool prefersHomeIndicatorAutoHidden() const override { return true; }

    const JVMessageListState& state() const { return m_state; }
    JVMessageListState& state() { return m_state; }
    std::shared_ptr<JVTableView> tableView() const { return m_table; }
    const std::shared_ptr<JVMessageTableHeader>& headerView() const { return m_header; }
    const std::shared_ptr<JVMessageCenterBottomView>& bottomView() const { return m_bottom; }

    bool isEditing() const { return m_editing; }
    // Enters or leaves edit mode (an empty list never edits), as the
    // header's button and "Done" do.
    void setEditing(bool editing);
    void loadFirstPage();
    // The pull: the list from its first page again (not while editing).
    void reload();
    void loadMore();
    void deleteSelected();
    void markSelectedRead();
    void toggleSelectAll();
    // The owner's right bar item: finish editing, else the push settings.
    void containerNaviRightItemAction(UIViewController& container);

    // JVTabPagingContainerItemProtocol
    std::shared_ptr<UIView> itemMainView() override { return view(); }
    std::shared_ptr<UIScrollView> itemScrollView() override;
    // JVMessageSelectAllResponder
    void messageListDidTapSelectAll() override { toggleSelectAll(); }

private:
    void observe();
    void configNavigation();
    void editStateChanged();
    void reloadRows();
    void tapRow(const JarvoSmartMessageListModel& message);
    void received(std::vector<JarvoSmartMessageListModel> page, bool replace);
    void request(std::int64_t offset, std::function<void(std::vector<JarvoSmartMessageListModel>)> success,
        std::function<void(const NSError&)> failure);
    void updateBottomBar();
    void updateRefreshControls();
    void sourceEmptied(const std::string& msgSrcId);
    void waitForBackSwipe();

    int m_type;
    std::optional<JarvoSmartMessageListModel> m_model;
    bool m_editing { false };
    EditOptionCallback m_editOptionCallback;
    std::function<void(int)> m_swipeCallback;
    JVMessageListState m_state;
    std::shared_ptr<JVTableView> m_table;
    std::shared_ptr<JVMessageTableHeader> m_header;
    std::shared_ptr<JVMessageCenterBottomView> m_bottom;
    // The navigation's screen-edge back swipe the table's drag waits for.
    std::weak_ptr<UIGestureRecognizer> m_backSwipe;
};
