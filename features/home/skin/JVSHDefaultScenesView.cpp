/*
 * Shows the scenes in a paging scroll view, recycling card views through a queue. A refresh stores
 * the header and calls reloadData, which queues the existing cards, then takes or makes one per
 * scene and places them side by side. Taps come back from the cards through sceneItemViewDidTapped
 * and go on to the event delegate. The sizes of cards, gap and scroll view depend on one another,
 * so they must change together.
 */
#include "features/home/skin/JVSHDefaultScenesView.h"

#include <algorithm>

#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHDefaultScenesView);

CGFloat JVSHDefaultScenesView::cardHeight()
{
    // Scales with the screen: 60 at a width of 375, 66.24 at 414.
    return JV_ScreenWidth() * 60 / 375;
}

CGFloat JVSHDefaultScenesView::cardWidth()
{
    // Makes two cards and two gaps equal one page. At 375 a card is 166.5, and 2 * (166.5 + 10) =
    // 353, the scroll view's width after its 16 and 6 margins, so each page starts on a card.
    return (JV_ScreenWidth() - 42) / 2;
}

JVSHDefaultScenesView::JVSHDefaultScenesView(const CGRect& frame)
    : UIView(frame)
    , m_scrollView(std::make_shared<UIScrollView>())
    , m_lineView(std::make_shared<UIView>())
{
    setBackgroundColor(UIColor::clearColor());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBackgroundColor(UIColor::clearColor());
    // Lets cards show in the margins beside the scroll view, outside the page itself.
    m_scrollView->setClipsToBounds(false);
    addSubview(m_scrollView);
    m_lineView->setBackgroundColor(JV_HexColor(0xE5E5E5));
    addSubview(m_lineView);
}

std::shared_ptr<UIView> JVSHDefaultScenesView::getComponentView()
{
    return std::make_shared<JVSHDefaultScenesView>();
}

CGSize JVSHDefaultScenesView::getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize)
{
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header || !header->scenes || header->scenes->scenesList.empty())
        return { JV_ScreenWidth(), 0 };
    // At a screen width of 375 this gives 100, or 105 for the default home. The top 20 points lie
    // above the cards, as layoutSubviews places them.
    return { JV_ScreenWidth(), cardHeight() + 40 + (header->isDefaultHome ? 5 : 0) };
}

std::size_t JVSHDefaultScenesView::sceneCount() const
{
    return m_data && m_data->scenes ? m_data->scenes->scenesList.size() : 0;
}

void JVSHDefaultScenesView::layoutSubviews()
{
    CGRect area = bounds();
    m_lineView->setFrame(CGRectMake(20, area.size.height - 5 - 1, std::max<CGFloat>(0, area.size.width - 40), 1));
    if (area.size.height > 0) {
        m_lineView->setHidden(!(m_data && m_data->isCurrentDefaultHome));
        m_scrollView->setFrame(CGRectMake(16, 20, std::max<CGFloat>(0, area.size.width - 16 - 6), cardHeight()));
    } else {
        // With no height the scroll view collapses and the line is hidden.
        m_scrollView->setFrame(CGRectMake(16, 20, 0, 0));
        m_lineView->setHidden(true);
    }
}

void JVSHDefaultScenesView::refreshWithData(const JVTSViewDataPtr& data)
{
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header)
        return;
    // Must come before sceneCount and reloadData, which both read m_data.
    m_data = header;
    // Rounds up, as an odd last card needs its own page: 3 scenes give 2 pages, 0 give 0.
    m_pageCount = long((sceneCount() + 1) / 2);
    reloadData();
    if (header->isRefresh)
        m_scrollView->setContentOffset(CGPoint { 0, 0 });
    setNeedsLayout();
}

std::vector<std::shared_ptr<JVSHDefaultSceneItemView>> JVSHDefaultScenesView::cards() const
{
    std::vector<std::shared_ptr<JVSHDefaultSceneItemView>> cards;
    for (const auto& view : m_scrollView->subviews())
        if (auto card = std::dynamic_pointer_cast<JVSHDefaultSceneItemView>(view))
            cards.push_back(card);
    return cards;
}

void JVSHDefaultScenesView::reloadData()
{
    // Queues hidden cards as well as shown ones; those not taken again below stay hidden and
    // without a delegate.
    inqueueReuseItems(cards());
    std::size_t n = sceneCount();
    CGFloat width = cardWidth(), height = cardHeight();
    // There is no gap after the last card: three cards of 166.5 take 3 * 176.5 - 10 = 519.5.
    m_scrollView->setContentSize(CGSize { n ? (width + kCardGap) * CGFloat(n) - kCardGap : 0, height });
    std::weak_ptr<JVSHDefaultSceneItemViewDelegate> self = weakFromThis<JVSHDefaultScenesView>();
    for (std::size_t i = 0; i < n; ++i) {
        auto card = dequeueReuseItem();
        card->setDataItem(m_data->scenes->scenesList[i]);
        card->setDelegate(self);
        CGRect frame = card->frame();
        frame.origin = CGPoint { CGFloat(i) * (width + kCardGap), 0 };
        card->setFrame(frame);
        // A reused card is still in the scroll view, so only new ones are added.
        if (card->superviewPointer() != m_scrollView.get())
            m_scrollView->addSubview(card);
    }
}

void JVSHDefaultScenesView::inqueueReuseItems(const std::vector<std::shared_ptr<JVSHDefaultSceneItemView>>& cards)
{
    for (const auto& card : cards) {
        card->setHidden(true);
        card->setDelegate({});
        // Cards still waiting from an earlier reload are not queued twice,
        // or one card could be handed out for two scenes.
        if (std::find(m_reuseQueue.begin(), m_reuseQueue.end(), card) == m_reuseQueue.end())
            m_reuseQueue.push_back(card);
    }
}

std::shared_ptr<JVSHDefaultSceneItemView> JVSHDefaultScenesView::dequeueReuseItem()
{
    // One card is left in the queue. Loading 3 scenes twice reuses two cards and makes one, for
    // four in all; further reloads of 3 then make no more.
    if (m_reuseQueue.size() >= 2) {
        auto card = m_reuseQueue.front();
        m_reuseQueue.pop_front();
        card->setHidden(false);
        return card;
    }
    return JVSHDefaultSceneItemView::create(CGRectMake(0, 0, cardWidth(), cardHeight()));
}

void JVSHDefaultScenesView::sceneItemViewDidTapped(JVSHDefaultSceneItemView&, const JVHISceneItemEntity& scene)
{
    auto callback = JVTSCallbackAs<JVSHCommonIViewCallback>(m_eventDelegate);
    if (callback)
        callback->viewComponent_didTappedSceneItem(*this, scene);
}
