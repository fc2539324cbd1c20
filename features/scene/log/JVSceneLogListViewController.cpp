/*
 * Feeds the table from m_days, the last grouped log the manager answered with. viewDidLoad builds
 * the table and then starts the first loadData; later pulls call loadData and scrolling to the end
 * calls loadMoreData. Either answer replaces m_days whole before the table reloads, since the
 * manager hands over the entire log and not just the new page. m_ended and m_loadingMore hold back
 * further page requests until loadData clears them.
 */
#include "features/scene/log/JVSceneLogListViewController.h"

#include "uikit/refresh/JVSmartRefreshHeader.h"
#include "features/scene/log/JVSceneLogDetailView.h"
#include "features/scene/log/JVSceneLogListCell.h"

#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/controls/UIImageView.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogListViewController);
JV_INSTANCE_VARIABLES(JVSceneLogListViewController, m_tableView)

JVSceneLogListViewController::JVSceneLogListViewController()
    : m_loader(std::make_shared<JVSceneLogManager>())
{
}

std::optional<std::string> JVSceneLogListViewController::titleForEmptyView() { return jv_localized("jv_scene_log_empty"); }

// Goes through viewIfLoaded so that a mere query does not load the view and thereby start the
// first request. Gives null while the view is not loaded or shows no JVEmptyView.
std::shared_ptr<UIImageView> JVSceneLogListViewController::emptyImageView() const
{
    auto shown = viewIfLoaded();
    auto empty = shown ? std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*shown)) : nullptr;
    return empty ? empty->imageView() : nullptr;
}

// The controller must already be owned by a shared_ptr here, since sharedFromThis and weakFromThis
// depend on it; the constructor would be too early for this setup.
void JVSceneLogListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarSeparatorAlpha(*this, 0);
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setTitle(jv_localized("jv_scene_menu_log"));
    double top = JV_NaviBarHeight();
    // The table fills the space between the navigation bar and the bottom safe area: on a screen
    // 844 high with a bar of 88 and an inset of 34, it starts at 88 and is 722 high.
    m_tableView = std::make_shared<UITableView>(
        CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top - JV_ScreenSafeBottom()), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The texts a run shows decide its row's height, so the cells size themselves and kHeight is
    // only the estimate.
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setEstimatedRowHeight(JVSceneLogListCell::kHeight);
    m_tableView->registerClass<JVSceneLogListCell>(JVSceneLogListCell::kReuseIdentifier);
    m_tableView->registerHeaderFooterClass<JVSceneLogListSectionHeader>(JVSceneLogListSectionHeader::kReuseIdentifier);
    m_tableView->setDataSource(sharedFromThis<JVSceneLogListViewController>());
    m_tableView->setDelegate(sharedFromThis<JVSceneLogListViewController>());
    view()->addSubview(m_tableView);
    // Weak, because the controller keeps the footer and the header, and these keep their blocks: a
    // strong capture would close a cycle and the controller would never be freed.
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    // Scrolled to the end, the log asks for its next page.
    m_footer = JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadMoreData();
    });
    setJv_refreshFooter(*m_tableView, m_footer);
    // Pulled down, the log starts again from its newest run.
    m_refresh = JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadData();
    });
    setJv_refreshHeader(*m_tableView, m_refresh);
    loadData();
}

void JVSceneLogListViewController::loadData()
{
    // A pull shows its progress in the header, so the HUD is left to loads started otherwise, such
    // as the first one.
    bool pulled = m_refresh && m_refresh->isRefreshing();
    if (!pulled)
        JVProgressHUD::showHUDAddedTo(view());
    // A leftover m_ended would keep loadMoreData from paging the new log, and a leftover
    // m_loadingMore would hold it off until the old page answered. A short first page does not set
    // m_ended; the next page request settles that.
    m_ended = false;
    m_loadingMore = false;
    if (m_footer)
        m_footer->resetNoMoreData();
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    m_loader->getSceneLogListWithSuccess_failure(
        [weak](const JVSceneLogManager::Days& days) {
            if (auto self = weak.lock()) {
                self->m_days = days;
                if (days.empty())
                    jv_showEmptyView(*self->view(), false);
                else
                    jv_hideEmptyView(*self->view(), false);
                self->reload();
                JVProgressHUD::hideHUDFor(self->view());
                self->endRefresh(false);
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideHUDFor(self->view());
                self->endRefresh(true);
            }
            // A load replaced by a newer one is no failure to the user, so its code brings up no
            // message.
            if (error.code() != JVSceneLogManager::kCancelledCode)
                JXProgressUtils::showError(error);
        });
}

// Does nothing unless a pull is showing, so both outcomes of loadData can call it without
// checking.
void JVSceneLogListViewController::endRefresh(bool failed)
{
    if (!m_refresh || !m_refresh->isRefreshing())
        return;
    if (failed)
        m_refresh->endRefreshingWithError();
    else
        m_refresh->endRefreshing();
}

void JVSceneLogListViewController::loadMoreData()
{
    // One page at a time: the cursor moves only when a page arrives, so a second request sent
    // before that would fetch the same runs and append them twice.
    if (m_ended || m_loadingMore)
        return;
    m_loadingMore = true;
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    m_loader->getMoreSceneLogListWithSuccess_failure(
        [weak](const JVSceneLogManager::Days& days, bool ended) {
            if (auto self = weak.lock()) {
                self->m_loadingMore = false;
                self->m_days = days;
                self->m_ended = ended;
                self->reload();
                if (!self->m_footer)
                    return;
                if (ended)
                    self->m_footer->endRefreshingWithNoMoreData();
                else
                    self->m_footer->endRefreshing();
            }
        },
        [weak](const NSError& error) {
            // The days and the manager's cursor stay as they were, so the next scroll to the end
            // asks for the same page again.
            if (auto self = weak.lock()) {
                self->m_loadingMore = false;
                if (self->m_footer)
                    self->m_footer->endRefreshing();
            }
            if (error.code() != JVSceneLogManager::kCancelledCode)
                JXProgressUtils::showError(error);
        });
}

const std::shared_ptr<JVSceneLogDetailView>& JVSceneLogListViewController::detailView() const
{
    return m_loader->actionView();
}

void JVSceneLogListViewController::showDetail(const std::string& eventId, const std::string& title)
{
    m_loader->showEventDetail_title(eventId, title);
}

void JVSceneLogListViewController::selectRun(const JarvoSmartSceneLogData& run)
{
    auto service = std::make_shared<JVSmartSceneProtocolImpl>();
    // A run stays in the log after its rule is gone, so the rule is looked up before any route is
    // opened.
    if (!service->sceneWithId(run.ruleId)) {
        JVProgressHUD::showWarningMessage(jv_localized("jv_scene_not_exist"), view(), nullptr);
        return;
    }
    if (auto routes = JVModule::routeService())
        routes->openRoute(JV_URL_SMARTSCENE_EDITSCENE, Value::dict({ { "sceneId", run.ruleId } }));
}

void JVSceneLogListViewController::reload()
{
    if (m_tableView)
        m_tableView->reloadData();
}

const JarvoSmartSceneLogData* JVSceneLogListViewController::runAt(const NSIndexPath& indexPath) const
{
    // The cast turns a negative index into a huge one, so the upper bounds also catch -1. The
    // section test must come first, as the row test reads m_days[section]. The pointer leads into
    // m_days and holds only until the next answer replaces it.
    auto section = std::size_t(indexPath.section()), row = std::size_t(indexPath.row());
    if (section >= m_days.size() || row >= m_days[section].logs.size())
        return nullptr;
    return &m_days[section].logs[row];
}

long JVSceneLogListViewController::numberOfSectionsInTableView(UITableView&) { return long(m_days.size()); }

long JVSceneLogListViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return section >= 0 && std::size_t(section) < m_days.size() ? long(m_days[std::size_t(section)].logs.size()) : 0;
}

std::shared_ptr<UITableViewCell> JVSceneLogListViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSceneLogListCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVSceneLogListCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVSceneLogListCell>(tableView.bounds().width());
    const auto* run = runAt(indexPath);
    if (!run)
        return cell;
    cell->setAccessibilityIdentifier("scene_log_row_" + run->eventId);
    cell->render(*run);
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    // The title is copied because a later load replaces m_days, and run would dangle by the time
    // of a tap. Setting the block for each run also replaces the one a reused cell still holds.
    cell->setOnTapDetail([weak, title = run->execResultMsg](const std::string& eventId) {
        if (auto self = weak.lock())
            self->showDetail(eventId, title);
    });
    return cell;
}

std::optional<double> JVSceneLogListViewController::tableView_heightForHeaderInSection(UITableView&, long)
{
    return JVSceneLogListSectionHeader::kHeight;
}

std::shared_ptr<UIView> JVSceneLogListViewController::tableView_viewForHeaderInSection(UITableView& tableView, long section)
{
    auto header = std::dynamic_pointer_cast<JVSceneLogListSectionHeader>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier(JVSceneLogListSectionHeader::kReuseIdentifier));
    if (!header)
        header = std::make_shared<JVSceneLogListSectionHeader>();
    if (section >= 0 && std::size_t(section) < m_days.size()) {
        const auto& day = m_days[std::size_t(section)];
        header->render(day.day, day.month, day.week);
    }
    return header;
}

void JVSceneLogListViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Deselecting comes first, so the highlight clears whether the run opens an editor, brings a
    // warning or is not found.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    if (const auto* run = runAt(indexPath))
        selectRun(*run);
}
