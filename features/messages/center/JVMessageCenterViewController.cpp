#include "features/messages/center/JVMessageCenterViewController.h"

#include "features/messages/center/JVMessageDaySectionHeader.h"
#include "features/messages/center/JVMessageEvents.h"
#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/cells/JVMessageAlarmMutableTableViewCell.h"
#include "features/messages/cells/JVMessageCustomTableViewCell.h"
#include "uikit/video/JVVideoPlayerView.h"
#include "features/messages/list/JVMessageListRequests.h"
#include "features/messages/routing/JVMCClickCellTools.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Message/JarvoSmartMessage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVMessageCenterViewController);

namespace {

constexpr int kDetailTab = 3;
constexpr double kTabBarHeight = 44;
constexpr double kBottomBarHeight = 56;
const char* const kTabTitles[] = { "message_center_alarm", "message_center_family", "message_center_notice" };

std::shared_ptr<UIButton> barButton(const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0x097FFF), UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0xB8BBC2), UIControlStateDisabled);
    return button;
}

} // namespace

JVMessageCenterViewController::JVMessageCenterViewController(int category)
    : m_type(category)
    , m_tab(category >= 0 && category <= 2 ? category : 0)
{
    setHidesBottomBarWhenPushed(true);
}

JVMessageCenterViewController::~JVMessageCenterViewController()
{
    if (!m_detail)
        NSNotificationCenter::defaultCenter().post(kJVNotificationDidBackFromMessageCenter);
}

int JVMessageCenterViewController::firstTab(int category, const RedPoints& points)
{
    if (category >= 0 && category <= 2)
        return category;
    for (int i = 0; i < 3; ++i)
        if (points[std::size_t(i)])
            return i;
    return 0;
}

JVMessageCenterViewController::RedPoints JVMessageCenterViewController::redPointsOf(const Value& answer)
{
    RedPoints points {};
    const char* keys[] = { "alarm", "family", "notification" };
    for (std::size_t i = 0; i < 3; ++i)
        points[i] = answer.isDictionary() && answer[keys[i]].boolValue();
    return points;
}

std::shared_ptr<JVMessageCenterViewController> JVMessageCenterViewController::alarmDetail(
    const JarvoSmartMessageListModel& source)
{
    auto page = std::make_shared<JVMessageCenterViewController>();
    page->m_detail = true;
    page->m_source = source;
    page->m_tab = kDetailTab;
    return page;
}

void JVMessageCenterViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    std::string title = m_detail ? m_source->msgTypeContent : jv_localized("message_center");
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(title) });
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();

    if (!m_detail) {
        for (int i = 0; i < 3; ++i) {
            auto button = barButton(jv_localized(kTabTitles[i]));
            button->setAccessibilityIdentifier("message_tab_" + std::to_string(i));
            button->addTarget([weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->selectTab(i);
            }, UIControlEventTouchUpInside);
            view()->addSubview(button);
            m_tabButtons.push_back(button);
            auto point = std::make_shared<UIView>(CGRect { 0, 0, 8, 8 });
            point->setBackgroundColor(JV_HexColor(0xFF4D4F));
            point->layer()->setCornerRadius(4);
            point->setHidden(true);
            point->setAccessibilityIdentifier("message_red_point_" + std::to_string(i));
            view()->addSubview(point);
            m_redPointViews.push_back(point);
        }
    }
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("news_list");
    // A sideways stroke over the list moves to the neighbouring tab, as the
    // pages of a pager would; never while rows are being chosen.
    if (!m_detail)
        for (unsigned direction : { unsigned(UISwipeGestureRecognizerDirectionLeft), unsigned(UISwipeGestureRecognizerDirectionRight) }) {
            auto swipe = std::make_shared<UISwipeGestureRecognizer>([weak, direction](UIGestureRecognizer&) {
                auto self = weak.lock();
                if (!self || self->m_editing)
                    return;
                self->selectTab(self->m_tab + (direction == UISwipeGestureRecognizerDirectionLeft ? 1 : -1));
            });
            swipe->setDirection(direction);
            m_table->addGestureRecognizer(swipe);
        }
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("alarm", JVMessageAlarmMutableTableViewCell::kClassName)
            .cls("alarmDetail", JVMessageAlarmDetailTableViewCell::kClassName)
            .cls("custom", JVMessageCustomTableViewCell::kClassName)
            .cls("more", JVSHTitleTableViewCell::kClassName)
            .cls("empty", JVSHTitleTableViewCell::kClassName);
    }, "JVMessageCenterModule");
    view()->addSubview(m_table);

    m_bottomBar = std::make_shared<UIView>();
    m_bottomBar->setBackgroundColor(UIColor::whiteColor());
    m_deleteButton = barButton(jv_localized("message_delete"));
    m_deleteButton->setAccessibilityIdentifier("message_delete_selected");
    m_deleteButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->deleteSelected();
    }, UIControlEventTouchUpInside);
    m_readButton = barButton(jv_localized("jv_message_had_read_all"));
    m_readButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->markSelectedRead();
    }, UIControlEventTouchUpInside);
    m_selectAllButton = barButton(jv_localized("jv_ez_select_all"));
    m_selectAllButton->setAccessibilityIdentifier("news_delete_all");
    m_selectAllButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->toggleSelectAll();
    }, UIControlEventTouchUpInside);
    m_bottomBar->addSubview(m_selectAllButton);
    m_bottomBar->addSubview(m_deleteButton);
    m_bottomBar->addSubview(m_readButton);
    view()->addSubview(m_bottomBar);

    // The video player, closed, gives the page its bar back.
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kNotificationMessageViewShowTopBar,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                setJv_topBarHidden(*self, false);
        });

    if (!m_detail)
        NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kNotificationMessageRemoveAllAlarmDetail,
            [weak](const NSNotification& n) {
                if (auto self = weak.lock())
                    self->sourceEmptied(n.userInfo["msgSrcId"].stringValue());
            });
    setJv_refreshFooter(*m_table, JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadMore();
    }));

    updateBars();
    if (m_detail) {
        loadFirstPage();
        return;
    }
    refreshRedPoints(
        [weak] {
            if (auto self = weak.lock())
                self->selectTab(firstTab(self->m_type, self->m_redPoints));
        },
        [weak](const NSError& error) {
            JXProgressUtils::showError(error);
            // The list is still worth showing without its points.
            if (auto self = weak.lock())
                self->selectTab(self->m_tab);
        });
}

void JVMessageCenterViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    if (!m_detail && isViewLoaded())
        refreshRedPoints();
}

void JVMessageCenterViewController::refreshRedPoints(std::function<void()> done, std::function<void(const NSError&)> failed)
{
    if (m_detail)
        return;
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    JarvoSmartMessage messages;
    messages.getLatestMessageWithSuccess(
        [weak, done](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_redPoints = redPointsOf(answer);
            self->showRedPoints();
            if (done)
                done();
        },
        [weak, failed](const NSError& error) {
            if (weak.lock() && failed)
                failed(error);
        });
}

void JVMessageCenterViewController::showRedPoints()
{
    for (std::size_t i = 0; i < m_redPointViews.size(); ++i)
        m_redPointViews[i]->setHidden(!m_redPoints[i]);
}

void JVMessageCenterViewController::sourceEmptied(const std::string& msgSrcId)
{
    m_states[0].removeSource(msgSrcId);
    if (m_tab == 0)
        reloadRows();
}

void JVMessageCenterViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    double width = bounds.size.width;
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        m_tabButtons[i]->setFrame({ width / 3 * double(i), top, width / 3, kTabBarHeight });
        m_redPointViews[i]->setFrame({ width / 3 * double(i) + width / 6 + 34, top + 10, 8, 8 });
    }
    if (!m_tabButtons.empty())
        top += kTabBarHeight;
    double bottom = m_editing ? kBottomBarHeight : 0;
    m_table->setFrame({ 0, top, width, std::max(0.0, bounds.size.height - top - bottom) });
    m_bottomBar->setFrame({ 0, bounds.size.height - kBottomBarHeight, width, kBottomBarHeight });
    const double part = m_tab == 0 ? width / 3 : width / 2;
    m_selectAllButton->setFrame({ 0, 0, part, kBottomBarHeight });
    m_deleteButton->setFrame({ part, 0, part, kBottomBarHeight });
    m_readButton->setFrame({ part * 2, 0, part, kBottomBarHeight });
}

void JVMessageCenterViewController::updateBars()
{
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    auto edit = JVNavigationBarItem::itemWithTitle(jv_localized(m_editing ? "done" : "message_edit"));
    edit->setTarget(shared_from_this());
    edit->setAction([weak](NSObject&, JVNavigationBarItem&) {
        if (auto self = weak.lock())
            self->setEditing(!self->isEditing());
    });
    JVNavigationBarItems items { edit };
    if (!m_detail && !m_editing) {
        auto settings = JVNavigationBarItem::itemWithTitle(jv_localized("activity_title_setting"));
        settings->setTarget(shared_from_this());
        settings->setAction([](NSObject&, JVNavigationBarItem&) {
            jv_usageEvent(JV_EVENT_10000281);
            if (auto routes = JVModule::routeService())
                routes->openRoute("push_setting", Value::dict({}));
        });
        items.push_back(settings);
    }
    setJv_topBarRightItems(*this, items);
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        m_tabButtons[i]->setTitleColor(JV_HexColor(int(i) == m_tab ? 0x097FFF : 0x6B6F7A), UIControlStateNormal);
        m_tabButtons[i]->setEnabled(!m_editing);
    }
    m_bottomBar->setHidden(!m_editing);
    m_readButton->setHidden(m_tab != 0);
    bool any = state().selectedCount() > 0;
    m_deleteButton->setEnabled(any);
    m_readButton->setTitle(jv_localized(any ? "jv_message_had_read" : "jv_message_had_read_all"), UIControlStateNormal);
    m_selectAllButton->setSelected(m_editing && state().allSelected());
    m_selectAllButton->setTitleColor(JV_HexColor(m_selectAllButton->isSelected() ? 0x097FFF : 0x6B6F7A), UIControlStateNormal);
    updateRefreshControls();
    view()->setNeedsLayout();
}

void JVMessageCenterViewController::selectTab(int tab)
{
    if (m_detail || tab < 0 || tab > 2)
        return;
    const bool changed = m_tab != tab;
    m_tab = tab;
    if (changed)
        refreshRedPoints();
    static constexpr const char* kTabEvents[] = { JV_EVENT_10000278, JV_EVENT_10000279, JV_EVENT_10000280 };
    jv_usageEvent(kTabEvents[tab]);
    m_editing = false;
    state().clearSelection();
    updateBars();
    if (state().needsFirstLoad())
        loadFirstPage();
    reloadRows();
}

void JVMessageCenterViewController::setEditing(bool editing)
{
    const bool leaving = m_editing && !editing;
    m_editing = editing && !state().messages().empty();
    if (!m_editing)
        state().clearSelection();
    if (leaving)
        refreshRedPoints();
    updateBars();
    reloadRows();
}

void JVMessageCenterViewController::request(int tab, std::int64_t offset,
    std::function<void(std::vector<JarvoSmartMessageListModel>)> success, std::function<void(const NSError&)> failure)
{
    const auto& list = m_states[std::size_t(tab)];
    if (tab == kDetailTab) {
        JVMessageListRequests::getMessageDetailListWithType(list.msgType(), m_source->msgSrcId, JVMessageListState::kPageSize,
            offset, std::move(success), std::move(failure));
        return;
    }
    JarvoSmartMessage messages;
    messages.getMessageListWithType(list.msgType(), JVMessageListState::kPageSize, offset,
        [success](const std::vector<JarvoSmartMessageListModel>& page) { success(page); }, std::move(failure));
}

void JVMessageCenterViewController::loadFirstPage()
{
    int tab = m_tab;
    state().firstLoadAsked();
    showProgressView();
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    request(tab, 0,
        [weak, tab](std::vector<JarvoSmartMessageListModel> page) {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                self->received(tab, std::move(page), true);
            }
        },
        [weak, tab](const NSError& error) {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                self->m_states[std::size_t(tab)].firstLoadFailed();
                JXProgressUtils::showError(error);
                self->reloadRows();
            }
        });
}

void JVMessageCenterViewController::reload()
{
    auto header = jv_refreshHeader(*m_table);
    if (m_editing) {
        if (header)
            header->endRefreshing();
        return;
    }
    int tab = m_tab;
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    request(tab, 0,
        [weak, tab](std::vector<JarvoSmartMessageListModel> page) {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto header = jv_refreshHeader(*self->m_table))
                header->endRefreshing();
            self->m_states[std::size_t(tab)].firstLoadAsked();
            self->received(tab, std::move(page), true);
            // A source's page left with no alarm takes the source off the alarm tab.
            if (tab == kDetailTab && self->m_states[std::size_t(tab)].messages().empty() && self->m_source)
                NSNotificationCenter::defaultCenter().post(kNotificationMessageRemoveAllAlarmDetail, nullptr,
                    Value::dict({ { "msgSrcId", self->m_source->msgSrcId } }));
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                if (auto header = jv_refreshHeader(*self->m_table))
                    header->endRefreshingWithError();
            JXProgressUtils::showError(error);
        });
}

void JVMessageCenterViewController::loadMore()
{
    int tab = m_tab;
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    request(tab, state().offset(),
        [weak, tab](std::vector<JarvoSmartMessageListModel> page) {
            if (auto self = weak.lock())
                self->received(tab, std::move(page), false);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                if (auto footer = jv_refreshFooter(*self->m_table))
                    footer->endRefreshing();
            JXProgressUtils::showError(error);
        });
}

void JVMessageCenterViewController::toggleSelectAll()
{
    if (!m_editing)
        return;
    state().setSelectAll(!state().allSelected());
    reloadRows();
}

void JVMessageCenterViewController::updateRefreshControls()
{
    if (!m_table)
        return;
    // No pull while editing: a reload would drop the selection.
    if (m_editing) {
        if (jv_refreshHeader(*m_table))
            setJv_refreshHeader(*m_table, nullptr);
    } else if (!jv_refreshHeader(*m_table)) {
        std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
        setJv_refreshHeader(*m_table, JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
            if (auto self = weak.lock())
                self->reload();
        }));
    }
    if (auto footer = jv_refreshFooter(*m_table)) {
        const auto& list = state();
        footer->setHidden(list.messages().empty());
        if (list.mayHaveMore()) {
            if (footer->state() == JVRefreshState::NoMoreData || footer->isRefreshing())
                footer->endRefreshing();
        } else if (footer->state() != JVRefreshState::NoMoreData) {
            footer->endRefreshingWithNoMoreData();
        }
    }
}

void JVMessageCenterViewController::received(int tab, std::vector<JarvoSmartMessageListModel> page, bool replace)
{
    auto& list = m_states[std::size_t(tab)];
    // Rows without a source stay apart from each other (JVMessageListState).
    if (tab != kDetailTab)
        for (auto& m : page)
            if (m.msgSrcId.empty())
                m.msgSrcId = "null";
    list.received(std::move(page), replace);
    if (tab == m_tab)
        reloadRows();
}

void JVMessageCenterViewController::reloadRows()
{
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    const auto& list = state();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        if (list.messages().empty()) {
            m.section("empty").headerHeight(16);
            std::string text = list.needsFirstLoad() && !list.firstLoadDone() ? "message_load_again" : "jv_no_news";
            m.cell("empty").height(56).rawModel(jv_localized(text)).selectBlock([weak](const auto&) {
                if (auto self = weak.lock(); self && self->state().needsFirstLoad())
                    self->loadFirstPage();
            });
            return;
        }
        double width = JV_ScreenWidth();
        for (const auto& [day, messages] : list.sections(NSTimeZone::localTimeZone())) {
            m.section(day).headerClass(JVMessageDaySectionHeader::kClassName).data(Value::dict({ { "day", day } }))
                .headerHeight(JVMessageDaySectionHeader::kHeight);
            for (std::size_t i = 0; i < messages.size(); ++i) {
                const auto& message = messages[i];
                JVMessageCellRow row { .message = message, .editing = m_editing, .checked = list.isSelected(message),
                    .isLastCell = i + 1 == messages.size(), .viewType = m_source ? long(m_source->alarmType) : 0,
                    .listType = m_tab,
                    .checkedAction = [weak, message](const std::string&, const JarvoSmartMessageListModel&) {
                        if (auto self = weak.lock()) {
                            self->state().toggle(message);
                            self->reloadRows();
                        }
                    },
                    .actionBlock = [weak] {
                        if (auto self = weak.lock())
                            setJv_topBarHidden(*self, true);
                    } };
                const char* cell = m_tab == 0 ? "alarm" : m_tab == kDetailTab ? "alarmDetail" : "custom";
                double height = m_tab == 0 ? JVMessageAlarmMutableTableViewCell::heightFor(row, width)
                    : m_tab == kDetailTab  ? JVMessageAlarmDetailTableViewCell::heightFor(row, width)
                                           : JVMessageCustomTableViewCell::heightFor(row, width);
                m.cell(cell).height(height).accessibilityIdentifier("news_list").rawModel(row).selectBlock(
                    [weak, message](const auto&) {
                        if (auto self = weak.lock())
                            self->tapRow(message);
                    });
            }
        }
    });
    updateBars();
}

void JVMessageCenterViewController::tapRow(const JarvoSmartMessageListModel& message)
{
    if (m_editing) {
        state().toggle(message);
        reloadRows();
        return;
    }
    if (m_tab != 0)
        return;
    // Read here at once; the detail page shows the source's alarms.
    state().markRead(message.msgId);
    reloadRows();
    if (auto nav = navigationController())
        nav->pushViewController(alarmDetail(message), true);
}

void JVMessageCenterViewController::deleteSelected()
{
    auto removal = state().deleteRequest();
    if (!removal) {
        JXProgressUtils::showError(jv_localized("info_unselected"));
        return;
    }
    int tab = m_tab;
    showProgressView();
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    JarvoSmartMessage messages;
    messages.deleteMessageWithType(removal->msgType,
        removal->ids.empty() ? std::nullopt : std::optional(removal->ids),
        removal->msgSrcIds.empty() ? std::nullopt : std::optional(removal->msgSrcIds),
        [weak, tab] {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            auto& list = self->m_states[std::size_t(tab)];
            list.applyDelete();
            self->m_editing = false;
            self->reloadRows();
            if (list.messages().empty() && tab == self->m_tab)
                self->reload();
            self->refreshRedPoints();
            JVProgressHUD::showSuccessMessage(jv_localized("jv_del_scene_succ"), self->view(), [] { });
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                JXProgressUtils::showError(error);
            }
        });
}

void JVMessageCenterViewController::markSelectedRead()
{
    auto call = state().readRequest();
    if (!call) {
        JXProgressUtils::showError(jv_localized("jv_message_info_selected_too_many"));
        return;
    }
    int tab = m_tab;
    showProgressView();
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    JVMessageListRequests::send(*call,
        [weak, tab] {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                self->m_states[std::size_t(tab)].applyRead();
                self->m_editing = false;
                self->reloadRows();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->hideProgressView();
                JXProgressUtils::showError(error);
            }
        });
}
