#include "features/settings/feedback/FeedbackGroupViewController.h"

#include <algorithm>

#include "features/settings/JVSettingsStyle.h"
#include "features/settings/feedback/FeedbackListViewController.h"
#include "features/settings/feedback/FeedbackViewController.h"
#include "features/settings/feedback/JVFeedbackKey.h"
#include "features/settings/feedback/JVFeedbackNotifications.h"
#include "foundation/blocks/UIViewBlocksKit.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/device/Feedback/JarvoSmartFeedback.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"

JV_REGISTER_CLASS(FeedbackGroupViewCell);
JV_INSTANCE_VARIABLES(FeedbackGroupViewCell, m_titleLabel, m_timeLabel, m_descLabel)
JV_REGISTER_CLASS(FeedbackGroupViewController);
JV_INSTANCE_VARIABLES(FeedbackGroupViewController, m_footerView)
JV_REGISTER_CLASS(FeedbackTypeViewCell);
JV_INSTANCE_VARIABLES(FeedbackTypeViewCell, m_itemView, m_topLineView, m_middleLineView, m_bottomLineView, m_titleLabel)
JV_REGISTER_CLASS(FeedbackTypeViewController);
JV_INSTANCE_VARIABLES(FeedbackTypeViewController, m_tableView)

namespace {

UIColorPtr feedbackLineColour() { return JVSettingsStyle::themeColor(&JVTheme::list_line_color, 0xE5E5E5); }

void pushFeedbackScreen(const std::shared_ptr<UIViewController>& screen)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (nav)
        nav->pushViewController(screen, true);
}

std::vector<std::string> splitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return parts;
}

} // namespace

// Thread row ------------------------------------------------------------------

FeedbackGroupViewCell::FeedbackGroupViewCell() : UITableViewCell(UITableViewCellStyle::Default, "FeedbackGroupViewCell")
{
    double width = JV_ScreenWidth();
    setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::list_bg_color, 0xFFFFFF));
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(17));
    m_titleLabel->setTextColor(UIColor::colorWithHex(0x000000));
    m_titleLabel->setFrame({ 15, 13, width - 80, 19 });
    m_timeLabel = std::make_shared<UILabel>();
    m_timeLabel->setFont(UIFont::systemFontOfSize(15));
    m_timeLabel->setTextColor(UIColor::colorWithHex(0x8A8E91));
    m_timeLabel->setTextAlignment(NSTextAlignment::Right);
    m_timeLabel->setFrame({ width - 15 - 120, 13 + 9.5 - 8.5, 120, 17 });
    m_descLabel = std::make_shared<UILabel>();
    m_descLabel->setFont(UIFont::systemFontOfSize(15));
    m_descLabel->setTextColor(UIColor::colorWithHex(0x8A8E91));
    m_descLabel->setNumberOfLines(0);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_timeLabel);
    contentView()->addSubview(m_descLabel);
}

std::optional<std::string> FeedbackGroupViewCell::shortDate(const std::string& dateTime)
{
    auto parts = splitOn(splitOn(dateTime, ' ').front(), '-');
    if (parts.size() != 3)
        return std::nullopt;
    return parts[1] + "-" + parts[2];
}

void FeedbackGroupViewCell::setCellInfo(const std::string& title, const std::string& time, const std::string& desc)
{
    double width = JV_ScreenWidth() - 30;
    m_titleLabel->setText(title);
    if (auto date = shortDate(time))
        m_timeLabel->setText(*date);
    m_descLabel->setText(desc);
    double height = std::min(40.0, JVSettingsStyle::textSize(desc, 15, width).height);
    m_descLabel->setFrame({ 15, 37, width, height });
}

// Thread list ------------------------------------------------------------------

double FeedbackGroupViewController::footerHeight() { return JV_IsNotchScreen() ? 83 : 60; }

std::optional<std::string> FeedbackGroupViewController::titleForEmptyView() { return jv_localized("feed_back_no_content"); }

std::shared_ptr<JarvoSmartFeedback> FeedbackGroupViewController::feedBack()
{
    if (!m_feedBack)
        m_feedBack = std::make_shared<JarvoSmartFeedback>();
    return m_feedBack;
}

void FeedbackGroupViewController::viewDidLoad()
{
    setTableViewStyle(UITableViewStyle::Grouped);
    JXBaseTableViewController::viewDidLoad();
    double width = JV_ScreenWidth(), top = JV_NaviBarHeight(), footer = footerHeight();
    auto table = tableView();
    table->setFrame({ 0, top, width, JV_ScreenHeight() - top - footer });
    table->setSeparatorColor(feedbackLineColour());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    table->registerClass<FeedbackGroupViewCell>("FeedbackGroupViewCell");
    view()->addSubview(table);

    m_footerView = std::make_shared<UIView>();
    m_footerView->setBackgroundColor(UIColor::whiteColor());
    m_footerView->setFrame({ 0, JV_ScreenHeight() - footer, width, footer });
    m_footerView->setAccessibilityIdentifier("feedback_add");
    auto line = std::make_shared<UIView>();
    line->setFrame({ 0, 0, width, 0.5 });
    line->setBackgroundColor(feedbackLineColour());
    m_footerView->addSubview(line);
    auto title = std::make_shared<UILabel>();
    title->setText(jv_localized("add_feedback"));
    title->setFont(UIFont::boldSystemFontOfSize(16));
    title->setTextColor(UIColor::colorWithHex(0x303030));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFrame({ 0, 0, width, 60 });
    title->setUserInteractionEnabled(false);
    m_footerView->addSubview(title);
    bk_whenTapped(*m_footerView, [] { pushFeedbackScreen(std::make_shared<FeedbackTypeViewController>()); });
    view()->addSubview(m_footerView);

    if (jv_emptyView(*view()))
        jv_hideEmptyView(*view(), false);
    initData();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("menu_title_feed_back")) });
    std::weak_ptr<FeedbackGroupViewController> weak = weakFromThis<FeedbackGroupViewController>();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationShowFeedbackTip, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->initData();
    });
}

void FeedbackGroupViewController::initData()
{
    std::weak_ptr<FeedbackGroupViewController> weak = weakFromThis<FeedbackGroupViewController>();
    feedBack()->getFeedbackTalkList(
        [weak](const std::vector<JarvoSmartFeedbackTalkListModel>& threads) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_threads = threads;
            if (auto empty = jv_emptyView(*self->view())) {
                if (threads.empty()) {
                    double top = JV_NaviBarHeight();
                    empty->setFrame({ 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top - footerHeight() });
                    jv_showEmptyView(*self->view(), false);
                } else {
                    jv_hideEmptyView(*self->view(), false);
                }
            }
            self->tableView()->reloadData();
            self->stopPullToRefreshAnimation();
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->stopPullToRefreshAnimation();
        });
}

long FeedbackGroupViewController::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_threads.size()); }

std::shared_ptr<UITableViewCell> FeedbackGroupViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<FeedbackGroupViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("FeedbackGroupViewCell", indexPath));
    if (!cell)
        cell = std::make_shared<FeedbackGroupViewCell>();
    const auto& thread = m_threads[std::size_t(indexPath.row())];
    cell->setCellInfo(thread.title, thread.dateTime, thread.content);
    cell->key = JVFeedbackKey::make(thread.hdId, thread.hdType);
    cell->setAccessibilityIdentifier("feedback_thread_" + cell->key);
    return cell;
}

void FeedbackGroupViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    if (std::size_t(indexPath.row()) >= m_threads.size())
        return;
    const auto& thread = m_threads[std::size_t(indexPath.row())];
    auto key = JVFeedbackKey::parse(JVFeedbackKey::make(thread.hdId, thread.hdType));
    if (!key) {
        JXProgressUtils::showError(JVFeedbackKey::invalidKeyError(thread.hdId));
        return;
    }
    pushFeedbackScreen(FeedbackListViewController::initWithKey(*key));
}

// Type row ------------------------------------------------------------------

FeedbackTypeViewCell::FeedbackTypeViewCell() : UITableViewCell(UITableViewCellStyle::Default, "FeedbackTypeViewCell")
{
    double width = JV_ScreenWidth();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::app_bg_color, 0xF5F5F5));
    m_itemView = std::make_shared<UIView>();
    m_itemView->setBackgroundColor(UIColor::whiteColor());
    m_itemView->setFrame({ 0, 0, width, 44 });
    auto makeLine = [&](CGRect frame) {
        auto line = std::make_shared<UIView>();
        line->setFrame(frame);
        line->setBackgroundColor(feedbackLineColour());
        return line;
    };
    m_topLineView = makeLine({ 0, 0, width, 0.5 });
    m_middleLineView = makeLine({ 15, 43.5, width, 0.5 });
    m_arrowView = std::make_shared<UIImageView>();
    m_arrowView->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jx_list_arrow_goto.png"));
    m_arrowView->setFrame({ width - 22, 16, 7, 12 });
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JVSettingsStyle::themeColor(&JVTheme::list_primary_color, 0x22242C));
    m_titleLabel->setFrame({ 15, 13, width - 52, 18 });
    m_bottomLineView = makeLine({ 0, 43.5, width, 0.5 });
    m_itemView->addSubview(m_topLineView);
    m_itemView->addSubview(m_middleLineView);
    m_itemView->addSubview(m_arrowView);
    m_itemView->addSubview(m_titleLabel);
    m_itemView->addSubview(m_bottomLineView);
    contentView()->addSubview(m_itemView);
}

void FeedbackTypeViewCell::setCellInfo(const std::string& title) { m_titleLabel->setText(title); }

void FeedbackTypeViewCell::lines(bool top, bool middle, bool bottom)
{
    m_topLineView->setHidden(!top);
    m_middleLineView->setHidden(!middle);
    m_bottomLineView->setHidden(!bottom);
}

void FeedbackTypeViewCell::setOnlyCellStyle() { lines(true, false, true); }
void FeedbackTypeViewCell::setFirstCellStyle() { lines(true, true, false); }
void FeedbackTypeViewCell::setMiddleCellStyle() { lines(false, true, false); }
void FeedbackTypeViewCell::setLastCellStyle() { lines(false, false, true); }

// Type list ------------------------------------------------------------------

std::shared_ptr<JarvoSmartFeedback> FeedbackTypeViewController::feedBack()
{
    if (!m_feedBack)
        m_feedBack = std::make_shared<JarvoSmartFeedback>();
    return m_feedBack;
}

void FeedbackTypeViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double top = JV_NaviBarHeight();
    m_tableView = std::make_shared<UITableView>(CGRect { 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top }, UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::app_bg_color, 0xF5F5F5));
    m_tableView->registerClass<FeedbackTypeViewCell>("FeedbackTypeViewCell");
    m_tableView->registerClass<UITableViewCell>("FeedbackTypeViewTitle");
    m_tableView->setDataSource(weakFromThis<FeedbackTypeViewController>());
    m_tableView->setDelegate(weakFromThis<FeedbackTypeViewController>());
    view()->addSubview(m_tableView);
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("feedback_type")) });
    initData();
}

void FeedbackTypeViewController::initData()
{
    std::weak_ptr<FeedbackTypeViewController> weak = weakFromThis<FeedbackTypeViewController>();
    feedBack()->getFeedbackTypeList(
        [weak](const std::vector<JarvoSmartFeedbackTypeListModel>& types) {
            if (auto self = weak.lock()) {
                self->m_dataSource = types;
                self->m_tableView->reloadData();
            }
        },
        [](const NSError&) {});
}

long FeedbackTypeViewController::numberOfSectionsInTableView(UITableView&) { return long(m_dataSource.size()); }

long FeedbackTypeViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return section < long(m_dataSource.size()) ? long(m_dataSource[std::size_t(section)].list.size()) + 1 : 0;
}

std::optional<double> FeedbackTypeViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section() == 0 && indexPath.row() == 0 ? 40 : 44;
}

std::shared_ptr<UITableViewCell> FeedbackTypeViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    const auto& group = m_dataSource[std::size_t(indexPath.section())];
    if (indexPath.row() == 0) {
        auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("FeedbackTypeViewTitle", indexPath);
        cell->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::app_bg_color, 0xF5F5F5));
        // A section's title, not a choice: a tap on it goes nowhere, so it
        // takes none (the "App" title reads as the "App" row below it).
        cell->setUserInteractionEnabled(false);
        auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1000));
        if (!label) {
            label = std::make_shared<UILabel>();
            label->setTag(1000);
            label->setFont(UIFont::systemFontOfSize(14));
            label->setTextColor(JVSettingsStyle::themeColor(&JVTheme::list_secondary_color, 0x999999));
            cell->contentView()->addSubview(label);
        }
        label->setFrame({ 15, indexPath.section() == 0 ? 16.0 : 20.0, JV_ScreenWidth(), 14 });
        label->setText(group.type);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<FeedbackTypeViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("FeedbackTypeViewCell", indexPath));
    if (!cell)
        cell = std::make_shared<FeedbackTypeViewCell>();
    long count = long(group.list.size());
    long row = indexPath.row();
    if (count < 2)
        cell->setOnlyCellStyle();
    else if (row == 1)
        cell->setFirstCellStyle();
    else if (row == count)
        cell->setLastCellStyle();
    else
        cell->setMiddleCellStyle();
    const auto& item = group.list[std::size_t(row - 1)];
    cell->setCellInfo(item.title);
    cell->key = JVFeedbackKey::make(item.hdId, item.hdType);
    cell->setAccessibilityIdentifier("feedback_type_" + cell->key);
    if (!cell->hasTapRecognizer) {
        cell->hasTapRecognizer = true;
        std::weak_ptr<FeedbackTypeViewController> weak = weakFromThis<FeedbackTypeViewController>();
        std::weak_ptr<FeedbackTypeViewCell> weakCell = cell;
        bk_whenTapped(*cell, [weak, weakCell] {
            auto self = weak.lock();
            auto tapped = weakCell.lock();
            if (self && tapped)
                self->itemCellTap(*tapped);
        });
    }
    return cell;
}

void FeedbackTypeViewController::itemCellTap(const FeedbackTypeViewCell& cell)
{
    auto key = JVFeedbackKey::parse(cell.key);
    if (!key) {
        JXProgressUtils::showError(JVFeedbackKey::invalidKeyError(cell.key));
        return;
    }
    pushFeedbackScreen(FeedbackViewController::initWithoutRefreshWithKey(*key));
}
