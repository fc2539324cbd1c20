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
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSceneLogListViewController);
JV_INSTANCE_VARIABLES(JVSceneLogListViewController, m_scroll, m_empty, m_emptyImage)

namespace {

constexpr double kHeaderHeight = JVSceneLogListSectionHeader::kHeight;
constexpr double kRowHeight = JVSceneLogListCell::kHeight;

} // namespace

JVSceneLogListViewController::JVSceneLogListViewController()
    : m_loader(std::make_shared<JVSceneLogManager>())
{
}

std::optional<std::string> JVSceneLogListViewController::titleForEmptyView() { return jv_localized("jv_scene_log_empty"); }

void JVSceneLogListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setTitle(jv_localized("jv_scene_menu_log"));
    double top = JV_NaviBarHeight();
    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    view()->addSubview(m_scroll);
    m_empty = std::make_shared<UILabel>();
    m_empty->setText(jv_localized("jv_scene_log_empty"));
    m_empty->setTextColor(JV_HexColor(0xA2A3AA));
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_emptyImage = std::make_shared<UIImageView>(UIImage::imageNamed(imageNameForEmptyView().value_or("jv_list_empty")));
    const CGSize picture = m_emptyImage->image() ? m_emptyImage->image()->size() : CGSize {};
    m_emptyImage->setFrame(CGRect::make((JV_ScreenWidth() - picture.width) / 2, 100, picture.width, picture.height));
    m_emptyImage->setHidden(true);
    m_scroll->addSubview(m_emptyImage);
    m_empty->setFrame(CGRect::make(16, 100 + picture.height + 12, JV_ScreenWidth() - 32, 40));
    m_empty->setHidden(true);
    m_scroll->addSubview(m_empty);
    // Pulled down, the log starts again from its newest run.
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    m_refresh = JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadData();
    });
    setJv_refreshHeader(*m_scroll, m_refresh);
    loadData();
}

void JVSceneLogListViewController::loadData()
{
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    m_loader->getSceneLogListWithSuccess_failure(
        [weak](const JVSceneLogManager::Days& days) {
            if (auto self = weak.lock()) {
                self->endRefresh(false);
                self->m_days = days;
                self->m_ended = false;
                self->m_loadingMore = false;
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            if (error.code() == JVSceneLogManager::kCancelledCode)
                return;
            if (auto self = weak.lock())
                self->endRefresh(true);
            JXProgressUtils::showError(error);
        });
}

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
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->m_loadingMore = false;
            if (error.code() != JVSceneLogManager::kCancelledCode)
                JXProgressUtils::showError(error);
        });
}

std::vector<std::string> JVSceneLogListViewController::rowTexts() const { return m_rowTexts; }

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
    if (!service->sceneWithId(run.ruleId)) {
        JVProgressHUD::showWarningMessage(jv_localized("jv_scene_not_exist"), view(), nullptr);
        return;
    }
    if (auto routes = JVModule::routeService())
        routes->openRoute(JV_URL_SMARTSCENE_EDITSCENE, Value::dict({ { "sceneId", run.ruleId } }));
}

void JVSceneLogListViewController::rebuild()
{
    if (!m_scroll)
        return;
    for (const auto& v : m_views)
        v->removeFromSuperview();
    m_views.clear();
    m_rowTexts.clear();
    m_empty->setHidden(!m_days.empty());
    m_emptyImage->setHidden(!m_days.empty());
    double width = JV_ScreenWidth();
    double y = 0;
    std::weak_ptr<JVSceneLogListViewController> weak = weakFromThis<JVSceneLogListViewController>();
    for (const auto& day : m_days) {
        auto header = std::make_shared<JVSceneLogListSectionHeader>(width);
        header->setFrame(CGRect::make(0, y, width, kHeaderHeight));
        header->render(day.day, day.month, day.week);
        m_scroll->addSubview(header);
        m_views.push_back(header);
        y += kHeaderHeight;
        for (const auto& run : day.logs) {
            auto cell = std::make_shared<JVSceneLogListCell>(width);
            cell->setFrame(CGRect::make(0, y, width, kRowHeight));
            cell->setAccessibilityIdentifier("scene_log_row_" + run.eventId);
            cell->render(run);
            double rowHeight = cell->fittedHeight();
            cell->addTarget(
                [weak, run](UIControl&) {
                    if (auto self = weak.lock())
                        self->selectRun(run);
                },
                UIControlEventTouchUpInside);
            cell->setOnTapDetail([weak, run](const std::string& eventId) {
                if (auto self = weak.lock())
                    self->showDetail(eventId, run.execResultMsg);
            });
            m_scroll->addSubview(cell);
            m_views.push_back(cell);
            m_rowTexts.push_back(run.ruleName + " " + run.detailTime + " " + run.execResultMsg + " "
                + std::to_string(run.indexType));
            y += rowHeight;
        }
    }
    if (!m_days.empty() && !m_ended) {
        // The load-more footer.
        auto more = std::make_shared<UIButton>();
        more->setFrame(CGRect::make(0, y, width, 44));
        more->setTitle(jv_localized("jv_load_more"), UIControlStateNormal);
        more->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
        more->setAccessibilityIdentifier("scene_log_more");
        more->addTarget(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->loadMoreData();
            },
            UIControlEventTouchUpInside);
        m_scroll->addSubview(more);
        m_views.push_back(more);
        y += 44;
    }
    m_scroll->setContentSize({ width, y + 20 });
}
