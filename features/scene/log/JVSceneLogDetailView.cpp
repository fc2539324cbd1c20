#include "features/scene/log/JVSceneLogDetailView.h"

#include "features/scene/log/JVSceneLogErrorDetailViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogDetailView);

namespace {

constexpr double kCardTitleHeight = 59;
constexpr double kActionRowHeight = 72;

} // namespace

double JVSceneLogDetailView::cardHeight(std::size_t actions)
{
    return actions == 1 ? 278 : actions == 2 ? 350 : 422;
}

double JVSceneLogDetailView::cardWidth(double screenWidth)
{
    return screenWidth == 320 ? 300 : screenWidth - 60;
}

void JVSceneLogDetailView::showWithTitle_actList(const std::string& title,
    const std::vector<JarvoSmartSceneLogDetailModel>& actions)
{
    hide();
    m_dataSource = actions;
    if (!cover())
        return;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();

    double h = cardHeight(actions.size()), w = cardWidth(width);
    auto card = std::make_shared<UIView>();
    card->setFrame(CGRect::make((width - w) / 2, (height - h) / 2, w, h));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(16);
    card->setClipsToBounds(true);
    card->setAccessibilityIdentifier("scene_log_detail");
    auto heading = std::make_shared<UILabel>();
    heading->setFrame(CGRect::make(16, 0, w - 32, kCardTitleHeight));
    heading->setText(title);
    heading->setFont(UIFont::boldSystemFontOfSize(16));
    heading->setTextColor(JV_HexColor(0x22242C));
    heading->setTextAlignment(NSTextAlignment::Center);
    card->addSubview(heading);

    m_tableView = std::make_shared<UITableView>(CGRect::make(0, kCardTitleHeight, w, h - 134), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setEstimatedRowHeight(kActionRowHeight);
    m_tableView->registerClass<JVLogDetailTableViewCell>(JVLogDetailTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedFromThis<JVSceneLogDetailView>());
    m_tableView->setDelegate(sharedFromThis<JVSceneLogDetailView>());
    m_tableView->setAccessibilityIdentifier("scene_log_actions");
    card->addSubview(m_tableView);
    m_tableView->reloadData();
    std::weak_ptr<JVSceneLogDetailView> weak = sharedFromThis<JVSceneLogDetailView>();

    auto divider = std::make_shared<UIView>();
    divider->setFrame(CGRect::make(0, h - 58.5, w, 0.5));
    divider->setBackgroundColor(JV_HexColor(0xDBDBDB));
    card->addSubview(divider);
    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setFrame(CGRect::make(0, h - 58, w, 58));
    confirm->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    confirm->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    confirm->setAccessibilityIdentifier("smart_known");
    confirm->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchUpInside);
    card->addSubview(confirm);
    addSubview(card);
}

// The table stays until the next showing: a tap inside one of its rows may
// be what closes the pop-up.
void JVSceneLogDetailView::hide() { uncover(); }

long JVSceneLogDetailView::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_dataSource.size()); }

std::shared_ptr<UITableViewCell> JVSceneLogDetailView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVLogDetailTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVLogDetailTableViewCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVLogDetailTableViewCell>();
    const auto row = std::size_t(indexPath.row());
    if (row >= m_dataSource.size())
        return cell;
    cell->render(m_dataSource[row]);
    cell->subTitleLabel()->setAccessibilityIdentifier("scene_log_action_" + std::to_string(row));
    std::weak_ptr<JVSceneLogDetailView> weak = weakFromThis<JVSceneLogDetailView>();
    cell->setShowDetail([weak, row] {
        if (auto self = weak.lock())
            self->showDetail(row);
    });
    return cell;
}

void JVSceneLogDetailView::showDetail(std::size_t index)
{
    if (index >= m_dataSource.size() || !isActionable(m_dataSource[index]))
        return;
    auto detail = m_dataSource[index].detail;
    hide();
    auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
    page->setDataSource(std::move(detail));
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
}
