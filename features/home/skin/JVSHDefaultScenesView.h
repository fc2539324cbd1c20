#pragma once
// The header's third block: the home's pinned tap-to-run scenes as a
// horizontally paged strip of cards, two per screen width. It takes no room
// without scenes. Cards are made on demand and reused: a reload hides them
// all and fills as many as there are scenes. A card tap reports the card's
// scene, with the strip as the sender; the scroll position survives a
// reload unless the data asks for a fresh start.
//
// Thread-safety: main thread.

#include <deque>
#include <memory>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skin/JVSHDefaultSceneItemView.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVSHDefaultScenesView : public UIView, public JVTSIViewComponent, public JVSHDefaultSceneItemViewDelegate {
    JV_CLASS(JVSHDefaultScenesView, UIView)
public:
    static constexpr CGFloat kCardGap = 10;

    explicit JVSHDefaultScenesView(const CGRect& frame = CGRect::zero());
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);
    // Card height and width at the main screen's width.
    static CGFloat cardHeight();
    static CGFloat cardWidth();

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    void sceneItemViewDidTapped(JVSHDefaultSceneItemView& card, const JVHISceneItemEntity& scene) override;
    void reloadData();
    void layoutSubviews() override;

    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    std::shared_ptr<UIView> lineView() const { return m_lineView; }
    long pageCount() const { return m_pageCount; }
    std::size_t reuseQueueSize() const { return m_reuseQueue.size(); }
    // The cards in the strip, shown and hidden, in the order they were made.
    std::vector<std::shared_ptr<JVSHDefaultSceneItemView>> cards() const;

private:
    void inqueueReuseItems(const std::vector<std::shared_ptr<JVSHDefaultSceneItemView>>& cards);
    std::shared_ptr<JVSHDefaultSceneItemView> dequeueReuseItem();
    std::size_t sceneCount() const;

    std::shared_ptr<JVHICommonHeaderEntity> m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UIScrollView> m_scrollView;
    long m_pageCount { 0 };
    std::deque<std::shared_ptr<JVSHDefaultSceneItemView>> m_reuseQueue;
    std::shared_ptr<UIView> m_lineView;
};
