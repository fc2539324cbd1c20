/*
 * Shows a scrolling list of rule cards, with the user's own rules first and the collected and
 * recommended templates under titles after them. One flag switches between tap-to-run scenes and
 * automations, which changes the card size, the columns and the identifiers. refreshWithItems
 * stores the lists and rebuild draws them afresh; a change of the list's frame rebuilds too. Cards
 * carry a section and row rather than a record, and entry() turns these back into a record from
 * the current lists. Pulling down asks the owner to load, and the owner answers through
 * refreshWithItems and endRefreshing.
 */
#include "features/scene/tab/JVSceneCardListPage.h"

#include <algorithm>

#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/tab/JVDefaultSceneIndexEmptyCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"


namespace {

constexpr double kTopInset = 9, kBottomInset = 16, kSideInset = 16, kHeaderHeight = 58, kCardGap = 10;

// The holder takes no touches and is a UIControl so that it can sit in m_cards beside the cards.
// The label gets 58 - 24 - 12 = 22 points of height.
std::shared_ptr<UIControl> sectionHeader(const std::string& title, double y, double width)
{
    auto holder = std::make_shared<UIControl>();
    holder->setFrame(CGRect::make(kSideInset, y, width, kHeaderHeight));
    holder->setUserInteractionEnabled(false);
    auto label = std::make_shared<UILabel>();
    label->setText(title);
    label->setFont(UIFont::boldSystemFontOfSize(16));
    label->setTextColor(JV_HexColor(0x22242C));
    label->setFrame(CGRect::make(4, 24, width - 8, kHeaderHeight - 24 - 12));
    holder->addSubview(label);
    return holder;
}

} // namespace

// A negative offset counts as 0, so the list never starts above the view.
JVSceneCardListPage::JVSceneCardListPage(bool scenePage, double collectionViewTopOffset)
    : m_scenePage(scenePage)
    , m_topOffset(std::max(0.0, collectionViewTopOffset))
{
}

void JVSceneCardListPage::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    auto self = sharedFromThis<JVSceneCardListPage>();
    // The page owns the header and the header keeps these blocks, so a strong capture would keep
    // the page alive for good.
    std::weak_ptr<JVSceneCardListPage> weak = self;
    m_list = std::make_shared<UIScrollView>();
    m_list->setBackgroundColor(UIColor::whiteColor());
    m_list->setShowsVerticalScrollIndicator(false);
    m_list->setAlwaysBounceVertical(true);
    m_list->setAccessibilityIdentifier(m_scenePage ? "scenepage_scenes" : "scenepage_autos");
    // Pulled down, the owner loads the lists again.
    m_refresh = JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->refreshRequested();
    });
    // A spinner that turned its time without an answer stops, and the
    // owner says so at that moment; the answer still lands when it comes.
    m_refresh->setRefreshingTimeLimit(JVSmartRefreshHeader::kRefreshingTimeLimit, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_refresh->endRefreshingWithError();
        if (self->m_onNoAnswer)
            self->m_onNoAnswer();
    });
    setJv_refreshHeader(*m_list, m_refresh);
    m_list->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self));
    view()->addSubview(m_list);
}

void JVSceneCardListPage::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    // Under the segment, above the tab bar.
    CGRect list = CGRect::make(0, m_topOffset, bounds.size.width,
        std::max(0.0, bounds.size.height - m_topOffset - JV_TabBarHeight()));
    // Layout passes come often, and a rebuild throws away and remakes every card, so it runs only
    // when the list's frame has changed.
    if (m_list->frame() == list)
        return;
    m_list->setFrame(list);
    rebuild();
}

void JVSceneCardListPage::starRefreshing()
{
    std::weak_ptr<JVSceneCardListPage> weak = weakFromThis<JVSceneCardListPage>();
    DispatchQueue::main()->after(kRefreshDelay, [weak] {
        // The page may have gone, or a pull may have started the spinner, during the delay; both
        // are checked when the block runs, not when it is queued.
        auto self = weak.lock();
        if (self && self->m_refresh && !self->m_refresh->isRefreshing())
            self->m_refresh->beginRefreshing();
    });
}

// Waits as long as starRefreshing does, so a start asked for earlier runs first. Ending at once
// would find no spinner, do nothing, and leave the later start turning until its time limit. An
// answer that comes after that limit finds the spinner stopped and returns.
void JVSceneCardListPage::endRefreshing(bool failed)
{
    std::weak_ptr<JVSceneCardListPage> weak = weakFromThis<JVSceneCardListPage>();
    DispatchQueue::main()->after(kRefreshDelay, [weak, failed] {
        auto self = weak.lock();
        if (!self || !self->m_refresh || !self->m_refresh->isRefreshing())
            return;
        if (failed)
            self->m_refresh->endRefreshingWithError();
        else
            self->m_refresh->endRefreshing();
    });
}

// Works before the view has loaded as well: rebuild then returns at once, and the stored items are
// drawn when the list gets its frame. m_contentInit tells "nothing received yet" from "received,
// but empty".
void JVSceneCardListPage::refreshWithItems(const SceneList& items, bool scrollToTop)
{
    m_items = items;
    m_contentInit = true;
    rebuild();
    if (scrollToTop && m_list)
        m_list->setContentOffset({ 0, 0 });
}

// Splits the lists again on each call, so the result follows the latest items and not necessarily
// the card that was drawn.
std::shared_ptr<JarvoSmartSceneModel> JVSceneCardListPage::entry(std::size_t section, std::size_t row) const
{
    return JVSceneLists::sections(m_items, m_scenePage).entry(section, row);
}

// Sets the identifiers and the card's tap, and returns the corner's tap handler for the caller to
// attach. Section 0 holds own rules: row 2 on the automation page gives "auto_card_2" and
// "auto_edit_2". In other sections the section is part of the name: section 1, row 0 on the scene
// page gives "template_card_1_0" and "template_add_1_0".
std::function<void()> JVSceneCardListPage::wireCard(UIControl& card, UIView& corner, std::size_t section, std::size_t row)
{
    bool own = section == 0;
    std::string kind = own ? (m_scenePage ? "scene" : "auto") : (m_scenePage ? "template" : "auto_template");
    std::string place = own ? std::to_string(row) : std::to_string(section) + "_" + std::to_string(row);
    card.setAccessibilityIdentifier(kind + "_card_" + place);
    corner.setAccessibilityIdentifier(kind + (own ? "_edit_" : "_add_") + place);
    // A tap-to-run card names its scene in its corner's label itself.
    if (!m_scenePage)
        corner.setAccessibilityLabel(jv_localized(own ? "edit" : "add"));
    std::weak_ptr<JVSceneCardListPage> weak = weakFromThis<JVSceneCardListPage>();
    card.addTarget(
        [weak, section, row](UIControl& tapped) {
            // The card gives under the finger while what it opens comes.
            jv_cardClickedAnimatedWithStart(tapped, nullptr, nullptr);
            if (auto self = weak.lock())
                self->tapCard(section, row);
        },
        UIControlEventTouchUpInside);
    return [weak, section, row] {
        if (auto self = weak.lock())
            self->tapCorner(section, row);
    };
}

// A delay of 0 or less opens the page within this call; a longer one opens it later from the main
// queue. Nothing opens if the list page has gone, the entry is not found or there is no route
// service.
void JVSceneCardListPage::openTemplate(std::size_t section, std::size_t row, double delay)
{
    std::weak_ptr<JVSceneCardListPage> weak = weakFromThis<JVSceneCardListPage>();
    // The record is looked up when the page opens: the lists may have moved.
    auto open = [weak, section, row] {
        auto self = weak.lock();
        auto scene = self ? self->entry(section, row) : nullptr;
        auto routes = JVModule::routeService();
        if (scene && routes)
            routes->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL, Value::dict({ { "sceneModel", scene->toJSON() } }));
    };
    if (delay <= 0)
        open();
    else
        DispatchQueue::main()->after(delay, open);
}

void JVSceneCardListPage::rebuild()
{
    if (!m_list)
        return;
    // Section titles are in m_cards too, so this clears them along with the cards.
    for (const auto& card : m_cards)
        card->removeFromSuperview();
    m_cards.clear();
    if (m_empty)
        m_empty->removeFromSuperview();
    m_empty.reset();
    // Before the view has a width, the screen's width stands in, so card sizes are not worked out
    // from 0.
    double width = view()->bounds().size.width > 0 ? view()->bounds().size.width : JV_ScreenWidth();
    // Until the first lists arrive the page stays blank; the empty tip would wrongly say that
    // there are no rules.
    if (!m_contentInit) {
        m_list->setContentSize({ width, 0 });
        return;
    }
    auto plan = JVSceneLists::sections(m_items, m_scenePage);
    double grid = width - 2 * kSideInset;
    auto size = m_scenePage ? JVSceneLists::sceneCardSize(width) : JVSceneLists::autoCardSize(width);
    double y = kTopInset;
    // Cards flow two to a row (tap-to-run) or one (automations).
    auto place = [&](const std::shared_ptr<UIControl>& card, std::size_t row, std::size_t count) {
        double x = kSideInset;
        // The right-hand card is measured from the right edge, so any spare width falls between
        // the columns: a card 160 wide on a page of 375 starts at 375 - 16 - 160 = 199.
        if (m_scenePage && row % 2 == 1)
            x = width - kSideInset - size.width;
        card->setFrame(CGRect::make(x, y, size.width, size.height));
        m_list->addSubview(card);
        m_cards.push_back(card);
        // y moves on only when a line is full or the list ends. With three scenes, row 0 leaves
        // it, row 1 moves it, and row 2 moves it as the last, so a title that follows starts below
        // a half-filled line.
        if (!m_scenePage || row % 2 == 1 || row + 1 == count)
            y += size.height + kCardGap;
    };
    // Only the user's own rules count here; templates can still follow below the tip.
    if (plan.own.empty()) {
        // The empty page's picture and tip.
        m_empty = std::make_shared<JVDefaultSceneIndexEmptyCell>(
            CGRect::make(kSideInset, kTopInset, grid, JVSceneLists::kEmptyCellHeight));
        m_empty->setType(m_scenePage ? JVDefaultSceneIndexEmptyCell::kScenes : JVDefaultSceneIndexEmptyCell::kAutomations);
        m_list->addSubview(m_empty);
        y += JVSceneLists::kEmptyCellHeight;
    }
    for (std::size_t row = 0; row < plan.own.size(); ++row)
        place(makeCard(plan.own[row], 0, row), row, plan.own.size());
    // The templates: collected first, then recommended, each under its title.
    std::size_t section = 1;
    // An empty list gets no title and no section number: with nothing collected, the recommended
    // templates are section 1. The numbers given to makeCard must agree with those entry()
    // understands, or a tap would open another template.
    for (const auto* list : { &plan.collected, &plan.recommended }) {
        if (list->empty())
            continue;
        auto header = sectionHeader(jv_localized(list == &plan.collected ? "scene_collected" : "recommend"), y, grid);
        m_list->addSubview(header);
        // Kept with the cards so that the next rebuild removes it.
        m_cards.push_back(header);
        y += kHeaderHeight;
        for (std::size_t row = 0; row < list->size(); ++row)
            place(makeCard((*list)[row], section, row), row, list->size());
        ++section;
    }
    m_list->setContentSize({ width, y + kBottomInset });
}

// With content 1000 high in a list of 600, an offset of 410 is not yet enough and 411 sets the
// flag. It stays set while the list springs back, since by the time it rests the offset no longer
// shows the pull.
void JVSceneCardListPage::scrollViewDidScroll(UIScrollView& list)
{
    // Pulled more than 10 points past its end...
    if (list.contentSize().height < list.contentOffset().y + list.bounds().size.height - 10)
        m_pastEnd = true;
}

void JVSceneCardListPage::scrollViewDidEndDecelerating(UIScrollView&)
{
    // ...and come to rest, the page asks the cloud to match the home's
    // recommendations again.
    if (!m_pastEnd)
        return;
    // Cleared before asking, so one pull asks once and a later ordinary scroll does not ask again.
    m_pastEnd = false;
    JVSmartSceneHomeBiz::sharedInstance()->markShouldRefreshRecommend();
}
