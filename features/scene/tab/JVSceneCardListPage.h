#pragma once
// JVSceneCardListPage: what the scene tab's two list pages share: a list
// of cards below the segment that overlays their top, pulled down to ask
// its owner to load again, whose sections are the home's own rules (or the
// empty page's picture and tip), then its collected and its recommended
// templates, each under its title. The page shows what it is handed and
// loads nothing itself; a list pulled past its end and come to rest asks
// for the recommendations to be matched again. The two kinds say which
// cards they draw and what a tap on one does.
//
//   page->refreshWithItems(items, false);     // own rules, then templates
//   page->starRefreshing();                   // the header spins 0.15 s later
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "features/scene/list/JVSceneLists.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVDefaultSceneIndexEmptyCell;
class JVSmartRefreshHeader;
class UIControl;
class UIView;

class JVSceneCardListPage : public UIViewController, public UIScrollViewDelegate {
    JV_CLASS(JVSceneCardListPage, UIViewController)
public:
    using SceneList = JVSceneLists::SceneList;
    // The refresh header's start and end wait this long on the main queue.
    static constexpr double kRefreshDelay = 0.15;
    // A template's page opens this long after its card's press.
    static constexpr double kTemplateOpenDelay = 0.25;

    // A positive offset places the list that far below the page's top.
    explicit JVSceneCardListPage(bool scenePage, double collectionViewTopOffset);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    double topOffset() const { return m_topOffset; }
    // Starts the pull-to-refresh, as a pull would, unless it already runs.
    void starRefreshing();
    // Stops it; `failed` skips the header's "done" moment.
    void endRefreshing(bool failed = false);
    // Runs when the spinner stops at its time limit with no answer yet.
    void setOnNoAnswer(std::function<void()> block) { m_onNoAnswer = std::move(block); }

    // The items of this page: the home's own rules first, then its
    // collected and recommended templates.
    const SceneList& items() const { return m_items; }
    // The entry of a section (0 own, then collected and recommended when
    // they have rows); nullptr past its end.
    std::shared_ptr<JarvoSmartSceneModel> entry(std::size_t section, std::size_t row) const;
    // The page before its first refresh shows nothing, not even its tip.
    bool contentInit() const { return m_contentInit; }

    const std::shared_ptr<UIScrollView>& contentCollectionView() const { return m_list; }
    const std::shared_ptr<JVSmartRefreshHeader>& refreshHeader() const { return m_refresh; }
    // The cards and section titles shown, in order.
    const std::vector<std::shared_ptr<UIControl>>& cards() const { return m_cards; }

    void scrollViewDidScroll(UIScrollView& list) override;
    void scrollViewDidEndDecelerating(UIScrollView& list) override;

protected:
    // Replaces the content; `scrollToTop` scrolls the list to its start.
    void refreshWithItems(const SceneList& items, bool scrollToTop);
    // The pull asks the owner for new items.
    virtual void refreshRequested() = 0;
    virtual std::shared_ptr<UIControl> makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene, std::size_t section,
        std::size_t row) = 0;
    // Names the card and its corner button by list and row, and routes a
    // tap on the card to tapCard; returns what the corner button does.
    std::function<void()> wireCard(UIControl& card, UIView& corner, std::size_t section, std::size_t row);
    virtual void tapCard(std::size_t section, std::size_t row) = 0;
    virtual void tapCorner(std::size_t section, std::size_t row) = 0;
    // Opens the template's page, the record looked up when it opens.
    void openTemplate(std::size_t section, std::size_t row, double delay);
    void rebuild();

private:
    bool m_scenePage;
    double m_topOffset { 0 };
    bool m_contentInit { false };
    bool m_pastEnd { false };
    SceneList m_items;
    std::shared_ptr<UIScrollView> m_list;
    std::shared_ptr<JVSmartRefreshHeader> m_refresh;
    std::shared_ptr<JVDefaultSceneIndexEmptyCell> m_empty;
    std::vector<std::shared_ptr<UIControl>> m_cards;
    std::function<void()> m_onNoAnswer;
};
