/*
 * Runs one message list page, either a tab of the message centre or the alarms of a single source,
 * on top of one JVMessageListState. Replies, taps and edits change that state, and reloadRows then
 * rebuilds the table, the bottom bar and the refresh controls from it, so a change to m_state
 * shows only after reloadRows. Pages reach each other through NSNotificationCenter, and whoever
 * owns the navigation bar hears of edit mode through m_editOptionCallback. Closures that outlive a
 * call hold the page weakly, as a reply may come after it is gone.
 */
#include "features/messages/list/JVMessageCenterContentViewController.h"
#include "features/messages/list/JVMessageTableViewHelper.h"

#include "features/messages/center/JVMessageCenterBottomView.h"
#include "features/messages/center/JVMessageTableHeader.h"
#include "features/messages/center/JVMessageSettingViewController.h"
#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/cells/JVMessageAlarmMutableTableViewCell.h"
#include "features/messages/cells/JVMessageCustomTableViewCell.h"
#include "features/messages/list/JVMessageListRequests.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIScreenEdgePanGestureRecognizer.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Message/JarvoSmartMessage.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/video/JVVideoPlayerView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"

JV_REGISTER_CLASS(JVMessageCenterContentViewController);
JV_INSTANCE_VARIABLES(JVMessageCenterContentViewController, m_table, m_bottom)

namespace {

constexpr double kDetailTableTop = 100;

// A source's page shares the alarm tab's title; a type without a case gets an empty key.
const char* titleKeyOf(int type)
{
    switch (type) {
    case 0:
    case JVMessageCenterContentViewController::kDetailType:
        return "message_center_alarm";
    case 1:
        return "message_center_family";
    case 2:
        return "message_center_notify";
    default:
        return "";
    }
}

JVMessageListState::PageType pageTypeOf(int type)
{
    // Keeps the cast within 0 to 3; a type outside that range is handled as alarms.
    return type >= 0 && type <= 3 ? JVMessageListState::PageType(type) : JVMessageListState::PageType::Alarms;
}

// The text's "%ld" as the count; the text is ours, never run as a format.
std::string withCount(std::string text, long count)
{
    // Only the first "%ld" is replaced, 3 being its length: "%ld chosen" with 5 gives "5 chosen".
    // A translation without it comes back unchanged.
    if (auto at = text.find("%ld"); at != std::string::npos)
        return text.replace(at, 3, std::to_string(count));
    return text;
}

JVNavigationBarItemPtr settingsItem(UIViewController& page, std::function<void()> tap)
{
    auto item = JVNavigationBarItem::itemWithImage(UIImage::imageNamed("JVMessageCenterModule.bundle/image/jv_message_setting"));
    // shared_from_this needs a page already held by a shared_ptr, so this cannot run from a page's
    // constructor.
    item->setTarget(page.shared_from_this());
    item->setAccessibilityIdentifier("news_setting");
    item->setAction([tap](NSObject&, JVNavigationBarItem&) { tap(); });
    return item;
}

} // namespace

// The type is fixed here and later decides the title, the request, the cell class and whether the
// page loads by itself.
JVMessageCenterContentViewController::JVMessageCenterContentViewController(int type)
    : m_type(type)
    , m_state(pageTypeOf(type))
{
    setHidesBottomBarWhenPushed(true);
}

JVMessageCenterContentViewController::~JVMessageCenterContentViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // Tells a living alarm tab to redraw its rows. This page's own observers go first, so it does
    // not answer its own notice while being destroyed.
    NSNotificationCenter::defaultCenter().post(kNotificationMessageReloadData);
}

// Builds a page that is its own edit owner: its callback changes its own navigation bar, where a
// tab leaves that to whoever set the callback.
std::shared_ptr<JVMessageCenterContentViewController> JVMessageCenterContentViewController::alarmDetail(
    const JarvoSmartMessageListModel& source)
{
    auto page = std::make_shared<JVMessageCenterContentViewController>(kDetailType);
    // Has to be set before the view loads, because viewDidLoad sends the first request with this
    // source's id.
    page->m_model = source;
    // The page stores the callback below, so a strong pointer in it would keep the page alive for
    // good.
    std::weak_ptr<JVMessageCenterContentViewController> weak = page;
    page->setEditOptionCallback([weak](bool editing, long count) {
        auto self = weak.lock();
        if (!self)
            return;
        // Runs on entering edit mode and again at each change of the selection, which keeps the
        // count in the title current. The finish item calls containerNaviRightItemAction, which
        // ends editing and so brings this callback back with editing false.
        if (editing) {
            showEditBar(*self, count, [weak] {
                if (auto s = weak.lock())
                    s->containerNaviRightItemAction(*s);
            });
            return;
        }
        // Undoes the alpha of 0 that showEditBar gave the back item.
        if (auto back = jv_topBarBackItem(*self))
            back->setAlpha(1);
        self->configNavigation();
    });
    return page;
}

// Takes the page as an argument, so a container can put the same bar on itself for one of its
// tabs. With nothing chosen the title is the plain word for editing instead of a count.
void JVMessageCenterContentViewController::showEditBar(UIViewController& page, long selectedCount, std::function<void()> finish)
{
    std::string title = selectedCount > 0 ? withCount(jv_localized("jv_message_item_selected"), selectedCount) : jv_localized("edit");
    setJv_topBarCenterItems(page, { JVNavigationBarItem::centerItem(title) });
    auto done = JVNavigationBarItem_saveItem(jv_localized("finish"));
    done->setAccessibilityIdentifier("news_finish");
    done->setTarget(page.shared_from_this());
    done->setAction([finish](NSObject&, JVNavigationBarItem&) { finish(); });
    setJv_topBarRightItems(page, { done });
    // The back item is made invisible, not removed, so whoever ends editing has to set its alpha
    // back to 1.
    if (auto back = jv_topBarBackItem(page))
        back->setAlpha(0);
}

void JVMessageCenterContentViewController::configNavigation()
{
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(std::string()) });
    // The centre's settings tap is counted by the centre alone.
    setJv_topBarRightItems(*this, { settingsItem(*this, [weak] {
        if (auto self = weak.lock())
            self->containerNaviRightItemAction(*self);
    }) });
    // Its read label stays the kit's.
    if (auto back = jv_topBarBackItem(*this))
        back->setAccessibilityIdentifier("news_back");
}

void JVMessageCenterContentViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JVMessageTableViewHelper::listBackgroundColor());
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();

    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("news_list");
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // Created before the table setup and the observers, which use m_header without a check.
    m_header = std::make_shared<JVMessageTableHeader>(CGRect { 0, 0, JV_ScreenWidth(), JVMessageTableHeader::kHeight });
    m_header->setTitle(jv_localized(titleKeyOf(m_type)));
    m_header->setTapCallback([weak] {
        if (auto self = weak.lock())
            self->setEditing(!self->m_editing);
    });
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("alarm", JVMessageAlarmMutableTableViewCell::kClassName)
            .cls("alarmDetail", JVMessageAlarmDetailTableViewCell::kClassName)
            .cls("custom", JVMessageCustomTableViewCell::kClassName)
            .cls("empty", JVSHTitleTableViewCell::kClassName);
    }, "JVMessageCenterModule");
    // After the kit's list colour, which the configuration sets.
    m_table->setBackgroundColor(JVMessageTableViewHelper::listBackgroundColor());
    m_table->setTableHeaderView(m_header);
    view()->addSubview(m_table);
    // A sideways stroke over a tab's list turns the pages as the pager's own
    // drag would, also where the rows keep the drag for themselves.
    if (m_type != kDetailType)
        for (unsigned direction : { unsigned(UISwipeGestureRecognizerDirectionLeft), unsigned(UISwipeGestureRecognizerDirectionRight) }) {
            // A left stroke reports 1 and a right stroke -1. Strokes are ignored while editing,
            // since a tab change would throw the selection away.
            auto swipe = std::make_shared<UISwipeGestureRecognizer>([weak, direction](UIGestureRecognizer&) {
                auto self = weak.lock();
                if (!self || self->m_editing || !self->m_swipeCallback)
                    return;
                self->m_swipeCallback(direction == UISwipeGestureRecognizerDirectionLeft ? 1 : -1);
            });
            swipe->setDirection(direction);
            m_table->addGestureRecognizer(swipe);
        }

    m_bottom = std::make_shared<JVMessageCenterBottomView>();
    m_bottom->setItemType(m_type == 0 ? 0 : 1);
    m_bottom->setReadTitle(jv_localized("jv_message_had_read_all"));
    m_bottom->setHidden(true);
    m_bottom->setDeleteActionBlock([weak] {
        if (auto self = weak.lock())
            self->deleteSelected();
    });
    m_bottom->setReadActionBlock([weak] {
        if (auto self = weak.lock())
            self->markSelectedRead();
    });
    view()->addSubview(m_bottom);

    // The footer is attached before the first reloadRows, which sets its state. The pull header is
    // not made here but in updateRefreshControls, since it comes and goes with edit mode.
    setJv_refreshFooter(*m_table, JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadMore();
    }));
    // Only a source's page asks for its messages here. A tab waits for the notice that it has been
    // shown, so tabs nobody opens send no request.
    if (m_type == kDetailType) {
        configNavigation();
        loadFirstPage();
    } else {
        setJv_topBarHidden(*this, true);
    }
    observe();
    // Draws the first state, normally the loading row, without waiting for a reply.
    reloadRows();
    waitForBackSwipe();
}

void JVMessageCenterContentViewController::waitForBackSwipe()
{
    // A page of the centre may load before it is inside a navigation; it
    // tries again as it appears.
    auto nav = navigationController();
    auto root = nav ? nav->viewIfLoaded() : nullptr;
    // Once an edge recognizer is found the weak pointer remembers it, so repeated calls add no
    // second requirement while it lives.
    if (!root || !m_table || m_backSwipe.lock())
        return;
    // A drag from the screen's edge goes back rather than scrolling the list.
    for (const auto& recognizer : root->gestureRecognizers())
        if (std::dynamic_pointer_cast<UIScreenEdgePanGestureRecognizer>(recognizer)) {
            m_table->panGestureRecognizer()->requireGestureRecognizerToFail(recognizer);
            m_backSwipe = recognizer;
            return;
        }
}

void JVMessageCenterContentViewController::observe()
{
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    auto& centre = NSNotificationCenter::defaultCenter();
    // The video player, closed, gives the page its bar back.
    centre.addObserver(shared_from_this(), kNotificationMessageViewShowTopBar, [weak](const NSNotification&) {
        if (auto self = weak.lock(); self && self->m_type == kDetailType)
            setJv_topBarHidden(*self, false);
    });
    centre.addObserver(shared_from_this(), kNotificationMessageViewDidChange, [weak](const NSNotification& n) {
        auto self = weak.lock();
        if (!self || self->m_type == kDetailType)
            return;
        // The notice reaches every tab, but only the one whose type equals the index loads, and
        // only while its first load is still needed.
        if (n.userInfo["index"].intValue() == self->m_type && self->m_state.needsFirstLoad())
            self->loadFirstPage();
        // Every tab change ends editing on every page, without a word to
        // the owner: the centre puts its own bar back.
        self->m_editing = false;
        self->m_state.clearSelection();
        self->m_header->setHiddenBtn(false);
        self->updateRefreshControls();
        self->reloadRows();
    });
    // The two observers below belong to the alarm tab alone, which is where the sources are
    // listed.
    if (m_type != 0)
        return;
    // Posted by a source's page whose reload came back empty; the id says which source to take
    // off.
    centre.addObserver(shared_from_this(), kNotificationMessageRemoveAllAlarmDetail, [weak](const NSNotification& n) {
        if (auto self = weak.lock())
            self->sourceEmptied(n.userInfo["msgSrcId"].stringValue());
    });
    // Sent as any page of this class is destroyed. Only the rows are redrawn from the state;
    // nothing is fetched.
    centre.addObserver(shared_from_this(), kNotificationMessageReloadData, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->reloadRows();
    });
}

std::optional<std::string> JVMessageCenterContentViewController::titleForEmptyView()
{
    return jv_localized("jv_no_news");
}

void JVMessageCenterContentViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    waitForBackSwipe();
    // Read marks made on a source's page show.
    if (m_type == 0 && isViewLoaded() && !m_state.needsFirstLoad())
        reloadRows();
}

void JVMessageCenterContentViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = m_type == kDetailType ? kDetailTableTop : JV_NaviBarHeight();
    double width = bounds.size.width;
    double bar = JVMessageCenterBottomView::height();
    // The table gives up the bar's height only while editing. reloadRows asks for a new layout,
    // which is how a change of mode reaches this line.
    double bottom = m_editing ? bar : 0;
    m_table->setFrame({ 0, top, width, std::max(0.0, bounds.size.height - top - bottom) });
    if (auto empty = jv_emptyView(*view())) {
        empty->setFrame({ 0, top, width, std::max(0.0, bounds.size.height - top) });
        empty->setBackgroundColor(JVMessageTableViewHelper::listBackgroundColor());
    }
    m_header->setFrame({ 0, 0, width, JVMessageTableHeader::kHeight });
    // The bar keeps its place at the bottom in both modes; updateBottomBar only hides or shows it.
    m_bottom->setFrame({ 0, bounds.size.height - bar, width, bar });
}

std::shared_ptr<UIScrollView> JVMessageCenterContentViewController::itemScrollView()
{
    // Asking for the view loads it, and viewDidLoad creates the table; without this the caller
    // could get null.
    view();
    return m_table;
}

void JVMessageCenterContentViewController::sourceEmptied(const std::string& msgSrcId)
{
    m_state.removeSource(msgSrcId);
    reloadRows();
}

void JVMessageCenterContentViewController::setEditing(bool editing)
{
    // An empty list cannot enter edit mode, as there would be nothing to choose.
    editing = editing && !m_state.messages().empty();
    // An unchanged mode returns early, so the owner hears of real changes only.
    if (editing == m_editing)
        return;
    m_editing = editing;
    // Ticks do not survive the end of editing; a caller that still needs the selection has to use
    // it before calling setEditing(false).
    if (!m_editing)
        m_state.clearSelection();
    m_header->setHiddenBtn(m_editing);
    updateRefreshControls();
    reloadRows();
    // Comes last, so the owner is told once the state and the rows agree.
    editStateChanged();
}

void JVMessageCenterContentViewController::editStateChanged()
{
    // On leaving edit mode the count is 0, because setEditing has already cleared the selection.
    if (m_editOptionCallback)
        m_editOptionCallback(m_editing, long(m_state.selectedCount()));
}

// One handler serves the right item in both modes: it ends editing, or opens the settings. The
// push goes through the container's navigation, since the page may sit inside another controller.
void JVMessageCenterContentViewController::containerNaviRightItemAction(UIViewController& container)
{
    if (m_editing) {
        setEditing(false);
        return;
    }
    if (auto nav = container.navigationController())
        nav->pushViewController(std::make_shared<JVMessageSettingViewController>(), true);
}

// Hides which service answers: a source's page asks for that source's alarms, a tab for its own
// type. Callers pass offset 0 for the newest page and m_state.offset() for the next one.
void JVMessageCenterContentViewController::request(std::int64_t offset,
    std::function<void(std::vector<JarvoSmartMessageListModel>)> success, std::function<void(const NSError&)> failure)
{
    if (m_type == kDetailType) {
        JVMessageListRequests::getMessageDetailListWithType(m_state.msgType(), m_model ? m_model->msgSrcId : "",
            JVMessageListState::kPageSize, offset, std::move(success), std::move(failure));
        return;
    }
    JarvoSmartMessage messages;
    // The service hands over a const reference, while success takes its page by value, so the
    // wrapper makes the copy.
    messages.getMessageListWithType(m_state.msgType(), JVMessageListState::kPageSize, offset,
        [success](const std::vector<JarvoSmartMessageListModel>& page) { success(page); }, std::move(failure));
}

void JVMessageCenterContentViewController::loadFirstPage()
{
    // A fresh first page would replace the rows under the user's selection.
    if (m_editing)
        return;
    // Marked before the request leaves, because the tab notice and a tap on the empty row both
    // check needsFirstLoad() before coming here.
    m_state.firstLoadAsked();
    showProgressView();
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    request(0,
        [weak](std::vector<JarvoSmartMessageListModel> page) {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                self->received(std::move(page), true);
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                // Has to come before reloadRows, which picks the text of the empty row from
                // lastLoadFailed().
                self->m_state.firstLoadFailed();
                JXProgressUtils::showError(error);
                self->reloadRows();
            }
        });
}

// Fetches the newest page again, for the pull header and after a delete that left no rows. Unlike
// loadFirstPage it shows no progress view.
void JVMessageCenterContentViewController::reload()
{
    auto header = jv_refreshHeader(*m_table);
    if (m_editing) {
        // The spinner is stopped even though the reload is refused; otherwise it would go on
        // turning.
        if (header)
            header->endRefreshing();
        return;
    }
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    request(0,
        [weak](std::vector<JarvoSmartMessageListModel> page) {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto header = jv_refreshHeader(*self->m_table))
                header->endRefreshing();
            // A reload may succeed after a failed first load, so the first load is marked as asked
            // before the page is stored and the rows are chosen.
            self->m_state.firstLoadAsked();
            self->received(std::move(page), true);
            // A source's page left with no alarm takes the source off the alarm tab.
            if (self->m_type == kDetailType && self->m_state.messages().empty() && self->m_model)
                NSNotificationCenter::defaultCenter().post(kNotificationMessageRemoveAllAlarmDetail, nullptr,
                    Value::dict({ { "msgSrcId", self->m_model->msgSrcId } }));
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                if (auto header = jv_refreshHeader(*self->m_table))
                    header->endRefreshingWithError();
                // An empty list whose reload failed does not claim there are
                // no messages; a list with rows keeps them.
                if (self->m_state.messages().empty()) {
                    self->m_state.firstLoadFailed();
                    self->reloadRows();
                }
            }
            // Stands outside the check on self, so the error shows even when the page has gone;
            // loadFirstPage stays silent in that case.
            JXProgressUtils::showError(error);
        });
}

void JVMessageCenterContentViewController::loadMore()
{
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    // The offset comes from the state, and the reply is passed on with replace false, so it adds
    // to the rows already there.
    request(m_state.offset(),
        [weak](std::vector<JarvoSmartMessageListModel> page) {
            if (auto self = weak.lock())
                self->received(std::move(page), false);
        },
        [weak](const NSError& error) {
            // Only a failure ends the footer here; after a success received() leads through
            // reloadRows to updateRefreshControls, which does it.
            if (auto self = weak.lock())
                if (auto footer = jv_refreshFooter(*self->m_table))
                    footer->endRefreshing();
            JXProgressUtils::showError(error);
        });
}

void JVMessageCenterContentViewController::toggleSelectAll()
{
    if (!m_editing)
        return;
    // With some rows ticked this ticks them all; with all ticked it clears them.
    m_state.setSelectAll(!m_state.allSelected());
    reloadRows();
    editStateChanged();
}

// Brings the pull header and the footer in line with the state. It can run at any time after the
// table exists, since each branch first looks at what is already attached.
void JVMessageCenterContentViewController::updateRefreshControls()
{
    if (!m_table)
        return;
    // No pull while editing: a reload would drop the selection.
    if (m_editing) {
        if (jv_refreshHeader(*m_table))
            setJv_refreshHeader(*m_table, nullptr);
    } else if (!jv_refreshHeader(*m_table)) {
        // The header is rebuilt after each edit, and its block needs its own weak pointer to the
        // page.
        std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
        setJv_refreshHeader(*m_table, JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
            if (auto self = weak.lock())
                self->reload();
        }));
    }
    if (auto footer = jv_refreshFooter(*m_table)) {
        footer->setHidden(m_state.messages().empty());
        // While more may follow, a footer that is spinning or says the end was reached goes back
        // to rest, and one at rest is left alone. A list that got its last page and is then
        // replaced by a fuller one can load on again this way.
        if (m_state.mayHaveMore()) {
            if (footer->state() == JVRefreshState::NoMoreData || footer->isRefreshing())
                footer->endRefreshing();
        } else if (footer->state() != JVRefreshState::NoMoreData) {
            footer->endRefreshingWithNoMoreData();
        }
    }
}

// Both the first page and later ones end here: replace is true for a request at offset 0 and false
// for one from loadMore.
void JVMessageCenterContentViewController::received(std::vector<JarvoSmartMessageListModel> page, bool replace)
{
    // Rows without a source stay apart from each other (JVMessageListState).
    if (m_type != kDetailType)
        for (auto& m : page)
            if (m.msgSrcId.empty())
                m.msgSrcId = "null";
    m_state.received(std::move(page), replace);
    reloadRows();
}

void JVMessageCenterContentViewController::updateBottomBar()
{
    // With nothing ticked, deleting is disabled but the read button stays, now worded for all
    // messages.
    const bool any = m_state.selectedCount() > 0;
    m_bottom->setHidden(!m_editing);
    m_bottom->setDeleteEnable(any);
    m_bottom->setReadTitle(jv_localized(any ? "jv_message_had_read" : "jv_message_had_read_all"));
}

void JVMessageCenterContentViewController::reloadRows()
{
    // Before the view loads there is no table; the state keeps the change and viewDidLoad draws it
    // later.
    if (!m_table)
        return;
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    const auto& list = m_state;
    m_header->setTitle(jv_localized(titleKeyOf(m_type)));
    // Once the cloud said there is nothing, the page's picture and text
    // stand in for the list; one on its way or failed keeps its row.
    const bool nothing = list.messages().empty() && list.firstLoadDone() && !list.lastLoadFailed();
    // The table and the empty view take turns: exactly one of them shows whenever the page has an
    // empty view.
    m_table->setHidden(nothing);
    if (auto empty = jv_emptyView(*view())) {
        empty->setHidden(!nothing);
        if (nothing)
            jv_showEmptyView(*view(), false);
        else
            jv_hideEmptyView(*view(), false);
    }
    m_table->jv_setup([&](JVTableViewMaker& m) {
        if (list.messages().empty()) {
            m.section("empty").headerHeight(16);
            // "No messages" only once the cloud said so: a list on its way
            // says it is loading, one whose load failed offers to load again.
            const char* text = list.lastLoadFailed() ? "message_load_again"
                : list.firstLoadDone()                ? "jv_no_news"
                                                      : "jv_loading";
            // The row is a button only while the first load is still needed, for instance after a
            // failure.
            m.cell("empty").height(56).rawModel(jv_localized(text)).selectBlock([weak](const auto&) {
                if (auto self = weak.lock(); self && self->m_state.needsFirstLoad())
                    self->loadFirstPage();
            });
            return;
        }
        double width = JV_ScreenWidth();
        bool first = true;
        // Days are cut in the phone's own time zone, so a message near midnight falls under the
        // date the user saw on the clock.
        for (const auto& [day, messages] : list.sections(NSTimeZone::localTimeZone())) {
            Value data = Value::dict({ { "day", day } });
            // Only the first day's header gets the editing and allSelected values; later headers
            // have neither key in their data.
            if (first) {
                data.set("editing", m_editing);
                data.set("allSelected", list.allSelected());
            }
            first = false;
            m.section(day).headerClass(JVMessageDaySectionHeader::kClassName).data(data).headerHeight(JVMessageDaySectionHeader::kHeight);
            for (std::size_t i = 0; i < messages.size(); ++i) {
                const auto& message = messages[i];
                // The closures copy the message, because the list they were built from may be
                // replaced while the table still holds the row. isLastCell is counted within the
                // day: of 3 messages, index 2 is the last. The viewType is the source's alarm type
                // on its own page and 0 on a tab.
                JVMessageCellRow row { .message = message, .editing = m_editing, .checked = list.isSelected(message),
                    .isLastCell = i + 1 == messages.size(), .viewType = m_model ? long(m_model->alarmType) : 0,
                    .listType = m_type,
                    .checkedAction = [weak, message](const std::string&, const JarvoSmartMessageListModel&) {
                        // The same three steps as a tap on the row in edit mode; the report comes
                        // last, so it carries the new count.
                        if (auto self = weak.lock()) {
                            self->m_state.toggle(message);
                            self->reloadRows();
                            self->editStateChanged();
                        }
                    },
                    .actionBlock = [weak] {
                        // Gives the screen to what the row opens; on a source's page
                        // kNotificationMessageViewShowTopBar brings the bar back.
                        if (auto self = weak.lock())
                            setJv_topBarHidden(*self, true);
                    } };
                // The cell and the height below are chosen by the same tests. A new type has to be
                // added to both, or its rows are measured by another cell's rules.
                const char* cell = m_type == 0 ? "alarm" : m_type == kDetailType ? "alarmDetail" : "custom";
                double height = m_type == 0 ? JVMessageAlarmMutableTableViewCell::heightFor(row, width)
                    : m_type == kDetailType ? JVMessageAlarmDetailTableViewCell::heightFor(row, width)
                                            : JVMessageCustomTableViewCell::heightFor(row, width);
                m.cell(cell).height(height).accessibilityIdentifier("news_list").rawModel(row).selectBlock(
                    [weak, message](const auto&) {
                        if (auto self = weak.lock())
                            self->tapRow(message);
                    });
            }
        }
    });
    // These follow the rows in each rebuild, so callers of reloadRows need not update the bars
    // themselves.
    updateBottomBar();
    updateRefreshControls();
    view()->setNeedsLayout();
}

void JVMessageCenterContentViewController::tapRow(const JarvoSmartMessageListModel& message)
{
    // In edit mode a tap anywhere on the row works like its check mark and opens nothing.
    if (m_editing) {
        m_state.toggle(message);
        reloadRows();
        editStateChanged();
        return;
    }
    // Outside editing only the alarm tab reacts, as its rows stand for sources with a page of
    // their own.
    if (m_type != 0)
        return;
    // Read here at once; the detail page shows the source's alarms.
    m_state.markRead(message.msgId);
    reloadRows();
    // The push starts from the controller on top of the screen. If that has no navigation, the tap
    // only marks the row read.
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(alarmDetail(message), true);
}

void JVMessageCenterContentViewController::deleteSelected()
{
    // No request means there is nothing to delete, and the user is told so before any progress
    // view appears.
    auto removal = m_state.deleteRequest();
    if (!removal) {
        JXProgressUtils::showError(jv_localized("info_unselected"));
        return;
    }
    showProgressView();
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    JarvoSmartMessage messages;
    // Message ids and source ids travel separately, and an empty list is sent as no value at all.
    messages.deleteMessageWithType(removal->msgType,
        removal->ids.empty() ? std::nullopt : std::optional(removal->ids),
        removal->msgSrcIds.empty() ? std::nullopt : std::optional(removal->msgSrcIds),
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            // Applied while the selection is still there; setEditing(false) on the next line
            // clears it.
            self->m_state.applyDelete();
            self->setEditing(false);
            // Not redundant: setEditing returns early when a tab change has already ended editing,
            // and the deleted rows would then stay on screen.
            self->reloadRows();
            // The cloud may hold older messages that were never loaded, so an emptied list is
            // fetched again. This has to follow setEditing(false), as reload refuses while
            // editing. On a source's page an empty reply then takes the source off the alarm tab.
            if (self->m_state.messages().empty())
                self->reload();
            JVProgressHUD::showSuccessMessage(jv_localized("jv_del_scene_succ"), self->view(), [] { });
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                // Edit mode and the ticks are left as they are, so the user can try again.
                self->hideProgressView();
                JXProgressUtils::showError(error);
            }
        });
}

void JVMessageCenterContentViewController::markSelectedRead()
{
    auto call = m_state.readRequest();
    // The state gives no request when it cannot serve the choice in one call, and the user is told
    // that too many are selected.
    if (!call) {
        JXProgressUtils::showError(jv_localized("jv_message_info_selected_too_many"));
        return;
    }
    showProgressView();
    std::weak_ptr<JVMessageCenterContentViewController> weak = weakFromThis<JVMessageCenterContentViewController>();
    JVMessageListRequests::send(*call,
        [weak] {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                // As with deleting, the state is updated before editing ends and the selection is
                // cleared.
                self->m_state.applyRead();
                self->setEditing(false);
                // Needed even after setEditing(false), which draws nothing if editing was already
                // over.
                self->reloadRows();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                // A failure changes no read marks; the rows and the selection stay as they were.
                self->hideProgressView();
                JXProgressUtils::showError(error);
            }
        });
}
