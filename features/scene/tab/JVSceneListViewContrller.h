#pragma once
// JVSceneListViewContrller: the scene tab's tap-to-run page: the home's
// scenes as cards two to a row, then its collected and recommended
// templates. A tap on an own card runs the scene; a template's card opens
// its page; the corner button edits an own scene (counted) or starts one
// from the template. A pull asks the delegate to load again.
//
//   auto page = std::make_shared<JVSceneListViewContrller>(52);
//   page->setDelegate(tab);
//   page->refreshWithSceneArr_needScrollTopTop(scenes, false);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/scene/tab/JVSceneCardListPage.h"

class JVSceneListViewContrller;

// The tab's side of the page.
class JVSceneListDataDelegate {
public:
    virtual ~JVSceneListDataDelegate() = default;
    // The user pulled the page to load again.
    virtual void refreshSceneListData(JVSceneListViewContrller& page) = 0;
};

class JVSceneListViewContrller : public JVSceneCardListPage {
    JV_CLASS(JVSceneListViewContrller, JVSceneCardListPage)
public:
    // Counted when a card's corner opens an own rule's editor.
    static constexpr const char* kEventEditRule = "22bf0c5652589c4d9bb293da1c3fa9de";

    explicit JVSceneListViewContrller(double collectionViewTopOffset = 0);

    void setDelegate(const std::shared_ptr<JVSceneListDataDelegate>& delegate) { m_delegate = delegate; }
    // Replaces the page's items: own scenes first, then templates.
    void refreshWithSceneArr_needScrollTopTop(const SceneList& scenes, bool scrollToTop);
    const SceneList& sceneItemsArr() const { return items(); }

    // The tap on a card and on its corner button, by section and row.
    void tapCard(std::size_t section, std::size_t row) override;
    void tapCorner(std::size_t section, std::size_t row) override;
    // The voice-shortcut page.
    void gotoAddShortcut();

protected:
    void refreshRequested() override;
    std::shared_ptr<UIControl> makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene, std::size_t section,
        std::size_t row) override;

private:
    std::weak_ptr<JVSceneListDataDelegate> m_delegate;
};
