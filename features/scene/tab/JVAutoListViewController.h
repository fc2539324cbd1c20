#pragma once
// JVAutoListViewController: the scene tab's automation page: the home's
// automations as cards one to a row with their switch, then its collected
// and recommended templates. A tap on an own card opens its sheet (edit,
// switch on or off); its switch turns it directly; a template's card
// opens its page; the corner button edits an own automation (counted) or
// starts one from the template once all its devices are chosen. Both
// switches show the new state at once; the cloud's refusal is told. A
// pull asks the delegate to load again.
//
//   auto page = std::make_shared<JVAutoListViewController>(52);
//   page->setDelegate(tab);
//   page->refreshWithAutoArr_needScrollTopTop(automations, false);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/tab/JVSceneCardListPage.h"

class JVAutoListViewController;

// The tab's side of the page.
class JVAutoListDataDelegate {
public:
    virtual ~JVAutoListDataDelegate() = default;
    // The user pulled the page to load again.
    virtual void refreshAutoListData(JVAutoListViewController& page) = 0;
};

class JVAutoListViewController : public JVSceneCardListPage {
    JV_CLASS(JVAutoListViewController, JVSceneCardListPage)
public:
    explicit JVAutoListViewController(double collectionViewTopOffset = 0);

    void setDelegate(const std::shared_ptr<JVAutoListDataDelegate>& delegate) { m_delegate = delegate; }
    // Replaces the page's items: own automations first, then templates.
    void refreshWithAutoArr_needScrollTopTop(const SceneList& automations, bool scrollToTop);
    const SceneList& autoItemsArr() const { return items(); }
    // Redraws the own automation's card from its record; others: nothing.
    void refreshAutomationWithSceneId_enable(const std::string& sceneId, bool enable);

    void tapCard(std::size_t section, std::size_t row) override;
    void tapCorner(std::size_t section, std::size_t row) override;
    // Switches the own automation at `row`; past the end: nothing.
    void tapSwitch(std::size_t row);

protected:
    void refreshRequested() override;
    std::shared_ptr<UIControl> makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene, std::size_t section,
        std::size_t row) override;

private:
    void switchAutomation(const std::shared_ptr<JarvoSmartSceneModel>& automation, bool enable);
    void editOwn(const std::shared_ptr<JarvoSmartSceneModel>& automation);

    std::weak_ptr<JVAutoListDataDelegate> m_delegate;
};
