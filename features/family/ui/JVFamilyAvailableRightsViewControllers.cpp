/*
 * Runs the two pages on which rooms, or scenes and automations, are granted to a member. Both
 * follow one path: viewDidLoad builds the views and gets the entries, setUp records the granted
 * ids as the baseline, and reload redraws and sets the save item's status. A tap goes through
 * flip, which changes the page's own list and calls reload again. Saving asks for confirmation and
 * then runs the done callback, after which the opener reads the changed list from the page. The
 * helpers at the top build the table, save item, alert and empty views.
 */
#include "features/family/ui/JVFamilyAvailableRightsViewControllers.h"

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "features/family/ui/JVFamilySceneRightCard.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVFamilyAvailableRoomViewController);
JV_REGISTER_CLASS(JVFamilyAvailableSceneViewController);

namespace {

// Statuses given to the save item. The item is the only place where the state is kept: reload
// writes it and saveEnabled reads it back.
constexpr unsigned kRightsEnabled = 0, kRightsDisabled = 2;
constexpr double kSegmentHeight = 50;

// Builds the rooms page's table with its frame still empty; viewDidLayoutSubviews sizes it. The
// name "room" registered here must match the one reload passes to m.cell.
std::shared_ptr<JVTableView> rightsTable(const char* identifier)
{
    auto table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
    table->setAccessibilityIdentifier(identifier);
    table->jv_config_bundle([](JVTableViewMaker& m) { m.cls("room", "JVFAvailableRoomViewCell"); },
        "JVSmartFamilyDefaultUISkin");
    return table;
}

// Makes the confirm item and puts it in the page's top bar. shared_from_this needs a page that a
// shared_ptr already owns, so call this from viewDidLoad and not from a constructor. The action
// gets the page back as an NSObject and casts it to Page, which holds because the target is that
// same page.
template<class Page> std::shared_ptr<JVNavigationBarItem> saveItemFor(Page& page, const char* identifier,
    const std::string& title = {})
{
    auto item = JVNavigationBarItem_saveItem(title.empty() ? jv_localized("jv_alert_confirm") : title);
    item->setAccessibilityIdentifier(identifier);
    // Disabled until reload finds a difference from the baseline, so nothing can be confirmed
    // while the entries are still loading.
    item->setStatus(kRightsDisabled);
    item->setTarget(page.shared_from_this());
    item->setAction([](NSObject& self, JVNavigationBarItem&) {
        auto& shown = static_cast<Page&>(self);
        // Checks the status again at the tap, so an action that arrives while the item is disabled
        // does nothing.
        if (shown.saveEnabled())
            shown.doneBtnAction();
    });
    setJv_topBarRightItem(page, item);
    return item;
}

// Asks before handing the choice back.
void confirmThen(const char* title, std::function<void()> done)
{
    // The alert has no message, only the title. Cancel has no handler, so it leaves the page and
    // its choices as they are. The confirm action holds its own copy of done, because the tap
    // comes after this function has returned.
    auto alert = JVAlertView::initWithTitle(jv_localized(title), "", JVAlertViewStyle::Alert, {}, "", nullptr);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("family_jurisdiction_setting_confirm"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [done] {
            if (done)
                done();
        });
    confirm->setAccessibilityIdentifier("rights_confirm");
    alert->addAlertActions({ cancel, confirm });
    alert->show();
}

// A picture over a centred grey text: the pages' empty views.
struct EmptyLook {
    std::uint32_t background;
    double pictureCentre; // of the view's height
    double fontSize;
    double gap;           // from the picture's bottom to the text
};

// Positions are worked out once from the given frame, so a caller whose frame changes must build a
// new view. With a height of 600, a pictureCentre of 0.38 and a gap of 10, the picture's centre is
// at 228, its top at 138 and its bottom at 318, and the text starts at 328.
std::shared_ptr<UIView> emptyView(CGRect frame, const char* identifier, const char* picture, const char* tipKey,
    EmptyLook look)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(JV_HexColor(look.background));
    view->setAccessibilityIdentifier(identifier);
    auto pictureView = std::make_shared<UIImageView>(
        CGRect { (frame.size.width - 180) / 2, frame.size.height * look.pictureCentre - 90, 180, 180 });
    pictureView->setImage(UIImage::imageNamed(picture));
    pictureView->setContentMode(UIViewContentMode::ScaleAspectFit);
    pictureView->setAccessibilityIdentifier(std::string(identifier) + "_picture");
    view->addSubview(pictureView);
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(look.fontSize));
    label->setTextColor(JV_HexColor(0xA2A3AA));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setText(jv_localized(tipKey));
    // Measures the wrapped text with at least 10 points free on each side; the label then gets
    // just that size and is centred by its frame.
    CGSize size = label->sizeThatFits({ frame.size.width - 20, 1000 });
    label->setFrame({ (frame.size.width - size.width) / 2, pictureView->frame().origin.y + 180 + look.gap, size.width, size.height });
    view->addSubview(label);
    return view;
}

std::shared_ptr<UIView> emptyRoomsView(CGRect frame)
{
    return emptyView(frame, "authroom_empty", "JVSmartFamilyDefaultUISkin.bundle/images/family_room_list_empty",
        "family_room_empty_tip", { 0xF8F8F8, 0.38, 12, 10 });
}

} // namespace

// Builds the bar item and the table first, because setUp and reload use both without a null check.
// The entries then come from the opener or from the cloud. If loading fails, the error is shown,
// the table stays empty, loaded() stays false and the save item stays disabled.
void JVFamilyAvailableRoomViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_available_rooms")));
    m_saveItem = saveItemFor(*this, "authroom_save", m_rightTitle);
    m_tableView = rightsTable("authroom_table");
    view()->addSubview(m_tableView);
    // A list handed over is used as it is, without the type filter applied to the cloud's answer.
    // An empty list counts as nothing handed over and starts a load.
    if (!m_rooms.empty())
        return setUp();
    // The request may outlast the page: a weak pointer lets the page go, and a late answer is then
    // dropped.
    std::weak_ptr<JVFamilyAvailableRoomViewController> weak = weakFromThis<JVFamilyAvailableRoomViewController>();
    JVSmartFamilyBiz::sharedInstance()->getRoomsJurisdictionListWithHomeID(m_homeId, m_memberId,
        [weak](const std::vector<JVSmartMemberAuthRoomModel>& rooms) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_rooms.clear();
            // Only entries of type 1 are kept. If none is left, setUp shows the empty view, just
            // as for an empty answer.
            for (const auto& room : rooms)
                if (room.type == 1)
                    self->m_rooms.push_back(room);
            self->setUp();
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVFamilyAvailableRoomViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    CGRect frame { 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) };
    // Compared before the frame is set, so that layout passes that change nothing don't rebuild
    // the empty view.
    bool moved = m_tableView->frame() != frame;
    m_tableView->setFrame(frame);
    // The empty view is laid out for the list's frame.
    if (m_emptyView && moved) {
        m_emptyView->removeFromSuperview();
        m_emptyView = emptyRoomsView(frame);
        view()->addSubview(m_emptyView);
    }
}

// Runs once the entries are known. The baseline must be taken before reload, which compares
// against it. If this runs before the first layout, the table's frame is still empty and so is the
// frame of the empty view; viewDidLayoutSubviews then replaces that view with one of the right
// size.
void JVFamilyAvailableRoomViewController::setUp()
{
    m_baseline = JVSmartMemberRights::grantedRoomIds(m_rooms);
    m_loaded = true;
    if (m_emptyView) {
        m_emptyView->removeFromSuperview();
        m_emptyView.reset();
    }
    m_tableView->setHidden(m_rooms.empty());
    if (m_rooms.empty()) {
        m_emptyView = emptyRoomsView(m_tableView->frame());
        view()->addSubview(m_emptyView);
    }
    reload();
}

bool JVFamilyAvailableRoomViewController::saveEnabled() const
{
    return m_saveItem && m_saveItem->status() == kRightsEnabled;
}

// Takes a position in m_rooms, and ignores one past the end. The change stays in the page's list
// until the opener reads it.
void JVFamilyAvailableRoomViewController::flip(std::size_t index)
{
    if (index >= m_rooms.size())
        return;
    m_rooms[index].auth = !m_rooms[index].auth;
    reload();
}

// Compares the granted rooms with the baseline and rebuilds the rows. What counts is the resulting
// set and not the number of taps: granting a room enables the save item, and taking the same room
// back disables it again.
void JVFamilyAvailableRoomViewController::reload()
{
    bool changed = !JVSmartMemberRights::sameIds(m_baseline, JVSmartMemberRights::grantedRoomIds(m_rooms));
    m_saveItem->setStatus(changed ? kRightsEnabled : kRightsDisabled);
    // The top bar shows a copy: it is handed the item again.
    setJv_topBarRightItem(*this, m_saveItem);
    std::weak_ptr<JVFamilyAvailableRoomViewController> weak = weakFromThis<JVFamilyAvailableRoomViewController>();
    m_tableView->jv_setup([&](JVTableViewMaker& m) {
        m.section("roomtips").headerHeight(40).headerTitle(jv_localized("family_device_assigned"));
        // The select block copies the weak pointer and the index, since it runs on a tap, long
        // after this loop has ended.
        for (std::size_t i = 0; i < m_rooms.size(); ++i)
            m.cell("room").height(56).accessibilityIdentifier("authroom_" + m_rooms[i].name)
                .customData(Value::dict({ { "title", m_rooms[i].name }, { "checked", m_rooms[i].auth } }))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->flip(i);
                });
    });
}

// Runs the done callback only after the user confirms, and only if the page still exists and a
// callback was set. The locked pointer keeps the page alive during the callback, even if that
// closes the page. The baseline isn't renewed here, so the save item keeps its status.
void JVFamilyAvailableRoomViewController::doneBtnAction()
{
    std::weak_ptr<JVFamilyAvailableRoomViewController> weak = weakFromThis<JVFamilyAvailableRoomViewController>();
    confirmThen("family_jurisdiction_setting_room_tips", [weak] {
        if (auto self = weak.lock(); self && self->m_done)
            self->m_done();
    });
}

// Builds the pages, then the container, then the segmented control, and only then reloads them:
// the container asks this object for m_pages, and the control needs the container's scroll view.
// The rules come last, since reload fills the pages. A failed load shows the error and leaves both
// pages blank, without an empty view.
void JVFamilyAvailableSceneViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("family_available_scenes")));
    m_saveItem = saveItemFor(*this, "addroom_save", m_rightTitle);
    auto self = sharedFromThis<JVFamilyAvailableSceneViewController>();
    auto theme = JVTheme::theme();
    // The bar runs into the segments below it without a line.
    setJv_topBarSeparatorColor(*this, theme ? theme->status_bg_color() : UIColor::whiteColor());
    // The order is fixed: index 0 is the scenes page and 1 the automations page, matching the
    // segment titles below and the fillPage calls in reload.
    for (int i = 0; i < 2; ++i) {
        auto page = std::make_shared<UIScrollView>(CGRect {});
        page->setAccessibilityIdentifier(i == 0 ? "authscene_scenes" : "authscene_automations");
        page->setBackgroundColor(theme ? theme->app_bg_color() : JV_HexColor(0xF8F8F8));
        page->setAlwaysBounceVertical(true);
        m_pages.push_back(page);
    }
    m_paging = std::make_shared<JVTabPagingContainer>(CGRect {}, self);
    m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    m_paging->setHoverViewPositionYOnCurrentItemScrollView(0);
    m_paging->scrollView()->setBounces(true);
    m_paging->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_paging->setAccessibilityIdentifier("authscene_pages");
    view()->addSubview(m_paging);
    m_segment = std::make_shared<JVSegmentedControl>(CGRect { 0, 0, JV_ScreenWidth(), kSegmentHeight });
    m_segment->setTitles({ jv_localized("scene_ui_one_click_excute"), jv_localized("jv_automatic") });
    m_segment->contentAlignment = 1;
    m_segment->itemSpacing = 10;
    m_segment->setDefaultSelectedIndex(0);
    m_segment->titleColor = JV_HexColor(0x495054);
    m_segment->titleFont = UIFont::systemFontOfSize(16);
    m_segment->titleSelectedColor = JV_HexColor(0x22242C);
    m_segment->titleSelectedFont = UIFont::systemFontOfSize(16);
    m_segment->titleLabelStrokeWidthEnabled = true;
    m_segment->indicatorColor = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    m_segment->indicatorWidth = 10.0;
    m_segment->setIndicatorVerticalOffset(-5);
    m_segment->setBackgroundColor(theme ? theme->status_bg_color() : UIColor::whiteColor());
    m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(self));
    m_segment->setContentScrollView(m_paging->scrollView());
    m_segment->setAccessibilityIdentifier("authscene_segment");
    view()->addSubview(m_segment);
    m_paging->reloadData();
    m_segment->reloadData();
    // As on the rooms page, an empty list means that nothing was handed over and the rules are
    // loaded.
    if (!m_rules.empty())
        return setUp();
    std::weak_ptr<JVFamilyAvailableSceneViewController> weak = self;
    JVSmartFamilyBiz::sharedInstance()->getRulesJurisdictionListWithHomeID(m_homeId, m_memberId,
        [weak](const std::vector<JVSmartMemberAuthSceneModel>& rules) {
            if (auto self = weak.lock()) {
                self->m_rules = rules;
                self->setUp();
            }
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVFamilyAvailableSceneViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The pages lie under the bar and the segments. With a bar of 88 and a view height of 800 they
    // start at 138 and are 662 high; max keeps the height from going negative in a very small
    // view.
    CGRect pages { 0, top + kSegmentHeight, bounds.size.width, std::max(0.0, bounds.size.height - top - kSegmentHeight) };
    m_segment->setFrame({ 0, top, bounds.size.width, kSegmentHeight });
    // The cards are rebuilt only when the frame really changed. The container's frame is set
    // first, because fillPage takes the card width from it.
    if (m_paging->frame() != pages) {
        // The pages take the container's new size; the cards its width.
        m_paging->setFrame(pages);
        // The container places a page across; its size is the page's own.
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            m_pages[i]->setFrame({ pages.size.width * double(i), 0, pages.size.width, pages.size.height });
        m_paging->reloadData();
        // Before the rules have arrived, a reload would show the empty views as if the home had
        // none.
        if (m_loaded)
            reload();
    }
}

std::optional<std::size_t> JVFamilyAvailableSceneViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    return m_pages.size();
}

std::shared_ptr<NSObject> JVFamilyAvailableSceneViewController::itemForPagingContainer_atIndex(JVTabPagingContainer&,
    std::size_t index)
{
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

// A page change in the container moves the segment selection along;
// segmentedControl_didSelectAtIndex does the reverse. The null check covers a call that comes
// while viewDidLoad has made the container but not yet the segmented control.
void JVFamilyAvailableSceneViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>&, std::size_t index)
{
    if (m_segment)
        m_segment->scrollSelectItemAtIndex(long(index));
}

void JVFamilyAvailableSceneViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    if (index >= 0 && std::size_t(index) < m_pages.size())
        m_paging->jumpToItemWithIndex_animated(std::size_t(index), true);
}

long JVFamilyAvailableSceneViewController::currentPage() const
{
    return m_paging ? m_paging->currentIndex() : 0;
}

// Jumps without animation, unlike a tap on a segment. Before viewDidLoad m_pages is empty, so any
// index is refused and the null m_paging isn't touched.
void JVFamilyAvailableSceneViewController::showPage(long index)
{
    if (index >= 0 && std::size_t(index) < m_pages.size())
        m_paging->jumpToItemWithIndex_animated(std::size_t(index), false);
}

std::shared_ptr<UIView> JVFamilyAvailableSceneViewController::emptyViewOfPage(long index) const
{
    return index >= 0 && std::size_t(index) < m_emptyViews.size() ? m_emptyViews[std::size_t(index)] : nullptr;
}

// The baseline is fixed here, before the first reload, and later flips leave it alone.
void JVFamilyAvailableSceneViewController::setUp()
{
    m_baseline = JVSmartMemberRights::grantedRuleIds(m_rules);
    m_loaded = true;
    reload();
}

bool JVFamilyAvailableSceneViewController::saveEnabled() const
{
    return m_saveItem && m_saveItem->status() == kRightsEnabled;
}

// Flips each rule with this id; an unknown id changes nothing but still redraws. The reload must
// stay last: it removes the tapped card, whose closure holds the string that ruleId may refer to.
void JVFamilyAvailableSceneViewController::flip(const std::string& ruleId)
{
    for (auto& rule : m_rules)
        if (rule.ruleId == ruleId)
            rule.auth = !rule.auth;
    reload();
}

// Rebuilds one page from scratch with the rules of one genre, in m_rules order. Cards are stacked
// from y = 16 with 16 points between them, so the second starts at kHeight + 32. The index must be
// 0 or 1, as m_emptyViews has two slots and isn't checked here.
void JVFamilyAvailableSceneViewController::fillPage(std::size_t index, std::int64_t genre)
{
    auto& page = m_pages[index];
    for (const auto& child : page->subviews())
        child->removeFromSuperview();
    // Forgets the old empty view, which the loop above took off the page, so that emptyViewOfPage
    // returns null once the page has cards.
    m_emptyViews[index].reset();
    CGRect frame = m_paging->frame();
    double width = frame.size.width, y = 16;
    std::weak_ptr<JVFamilyAvailableSceneViewController> weak = weakFromThis<JVFamilyAvailableSceneViewController>();
    for (const auto& rule : m_rules) {
        if (rule.ruleGenre != genre)
            continue;
        // The card's closure keeps its own copy of the id, since the loop variable is gone by the
        // time of a tap.
        std::string id = rule.ruleId;
        auto card = std::make_shared<JVFamilySceneRightCard>(CGRect { 16, y, width - 32, JVFamilySceneRightCard::kHeight },
            rule, [weak, id] {
                if (auto self = weak.lock())
                    self->flip(id);
            });
        page->addSubview(card);
        y += JVFamilySceneRightCard::kHeight + 16;
    }
    page->setContentSize({ width, y });
    // y moves past its starting 16 only when a card was added, so this tells a filled page from an
    // empty one.
    if (y > 16)
        return;
    // No rule of the kind: a picture over a grey text.
    bool scenes = genre == JVSmartMemberAuthSceneModel::kScene;
    auto empty = emptyView({ 0, 0, width, frame.size.height }, scenes ? "authscene_empty_scenes" : "authscene_empty_automations",
        scenes ? "DURezadIviverirArovudeVir.bundle/jv_scene_empty" : "DURezadIviverirArovudeVir.bundle/jv_scene_auto_empty",
        scenes ? "family_scene_empty_tip" : "family_auto_empty_tip", { 0xFFFFFF, 0.35, 14, 8 });
    page->addSubview(empty);
    m_emptyViews[index] = empty;
}

// Sets the save item's status and rebuilds both pages, so cards don't survive a flip and pointers
// to them shouldn't be kept. Needs viewDidLoad to have made the save item, the container and the
// pages.
void JVFamilyAvailableSceneViewController::reload()
{
    // Only scenes and automations are shown and counted; the baseline took
    // every granted rule.
    std::vector<std::string> chosen;
    for (const auto& rule : m_rules)
        if (rule.auth && (rule.ruleGenre == JVSmartMemberAuthSceneModel::kScene || rule.ruleGenre == JVSmartMemberAuthSceneModel::kAutomation))
            chosen.push_back(rule.ruleId);
    m_saveItem->setStatus(JVSmartMemberRights::sameIds(m_baseline, chosen) ? kRightsDisabled : kRightsEnabled);
    setJv_topBarRightItem(*this, m_saveItem);
    fillPage(0, JVSmartMemberAuthSceneModel::kScene);
    fillPage(1, JVSmartMemberAuthSceneModel::kAutomation);
}

// Works as on the rooms page, with its own question: nothing happens on cancel, without a callback
// or once the page is gone.
void JVFamilyAvailableSceneViewController::doneBtnAction()
{
    std::weak_ptr<JVFamilyAvailableSceneViewController> weak = weakFromThis<JVFamilyAvailableSceneViewController>();
    confirmThen("family_jurisdiction_setting_scene_tips", [weak] {
        if (auto self = weak.lock(); self && self->m_done)
            self->m_done();
    });
}
