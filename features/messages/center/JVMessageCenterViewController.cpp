#include "features/messages/center/JVMessageCenterViewController.h"

#include "features/messages/center/JVMessageEvents.h"
#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/cells/JVMessageAlarmMutableTableViewCell.h"
#include "features/messages/cells/JVMessageCustomTableViewCell.h"
#include "features/messages/media/JVMessageVideoPlayerView.h"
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
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Message/JarvoSmartMessage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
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
    : m_tab(category >= 0 && category <= 2 ? category : 0)
{
    setHidesBottomBarWhenPushed(true);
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
        }
    }
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("news_list");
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
    m_bottomBar->addSubview(m_deleteButton);
    m_bottomBar->addSubview(m_readButton);
    view()->addSubview(m_bottomBar);

    // The video player, closed, gives the page its bar back.
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kNotificationMessageViewShowTopBar,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                setJv_topBarHidden(*self, false);
        });

    updateBars();
    if (m_detail)
        loadFirstPage();
    else
        selectTab(m_tab);
}

void JVMessageCenterViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    double width = bounds.size.width;
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i]->setFrame({ width / 3 * double(i), top, width / 3, kTabBarHeight });
    if (!m_tabButtons.empty())
        top += kTabBarHeight;
    double bottom = m_editing ? kBottomBarHeight : 0;
    m_table->setFrame({ 0, top, width, std::max(0.0, bounds.size.height - top - bottom) });
    m_bottomBar->setFrame({ 0, bounds.size.height - kBottomBarHeight, width, kBottomBarHeight });
    m_deleteButton->setFrame({ 0, 0, m_tab == 0 ? width / 2 : width, kBottomBarHeight });
    m_readButton->setFrame({ width / 2, 0, width / 2, kBottomBarHeight });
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
    view()->setNeedsLayout();
}

void JVMessageCenterViewController::selectTab(int tab)
{
    if (m_detail || tab < 0 || tab > 2)
        return;
    m_tab = tab;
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
    m_editing = editing && !state().messages().empty();
    if (!m_editing)
        state().clearSelection();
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
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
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
            m.section(day).headerTitle(day).headerHeight(32);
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
        if (list.mayHaveMore()) {
            m.section("more").headerHeight(8);
            m.cell("more").height(48).rawModel(jv_localized("message_load_more")).selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->loadMore();
            });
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
            if (list.messages().empty())
                self->loadFirstPage();
            self->reloadRows();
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
