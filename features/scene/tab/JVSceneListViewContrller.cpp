/*
 * Fills the shared card-list page with tap-to-run cards and sends their taps on by section: 0
 * holds own scenes, later ones templates. The base page keeps the items, and the handlers look a
 * scene up again by section and row at the time of the tap. Running and editing go to the shared
 * JVSmartSceneHomeBiz, loading to the delegate.
 */
#include "features/scene/tab/JVSceneListViewContrller.h"

#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/tab/JVSceneIndexSceneCell.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneListViewContrller);

JVSceneListViewContrller::JVSceneListViewContrller(double collectionViewTopOffset)
    : JVSceneCardListPage(true, collectionViewTopOffset)
{
}

void JVSceneListViewContrller::refreshWithSceneArr_needScrollTopTop(const SceneList& scenes, bool scrollToTop)
{
    refreshWithItems(scenes, scrollToTop);
}

void JVSceneListViewContrller::refreshRequested()
{
    // The delegate is held weakly, so a pull after it is gone asks for nothing.
    if (auto delegate = m_delegate.lock())
        delegate->refreshSceneListData(*this);
}

std::shared_ptr<UIControl> JVSceneListViewContrller::makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene,
    std::size_t section, std::size_t row)
{
    auto card = std::make_shared<JVSceneIndexSceneCell>(
        section == 0 ? JVSceneIndexSceneCell::Style::Own : JVSceneIndexSceneCell::Style::Template);
    // Sized from the screen's width, not the page's own.
    auto size = JVSceneLists::sceneCardSize(JV_ScreenWidth());
    card->setFrame(CGRect::make(0, 0, size.width, size.height));
    card->setSceneModel(scene);
    card->setCornerTapped(wireCard(*card, *card->topRightButton(), section, row));
    return card;
}

void JVSceneListViewContrller::tapCard(std::size_t section, std::size_t row)
{
    // Returns even when the row has no scene, so section 0 never reaches openTemplate.
    if (section == 0) {
        if (auto scene = entry(0, row))
            JVSmartSceneHomeBiz::sharedInstance()->executeScene(scene);
        return;
    }
    // The first template section's card shows its press first; the
    // recommended one below the collected opens at once.
    openTemplate(section, row, section == 1 ? kTemplateOpenDelay : 0);
}

// editScene must stay first in the last test: with the section check ahead of it, section 1 would
// short-circuit and its template would never open.
void JVSceneListViewContrller::tapCorner(std::size_t section, std::size_t row)
{
    auto scene = entry(section, row);
    if (!scene)
        return;
    // An own scene's editor counts; a template's starts a new scene.
    if (JVSmartSceneHomeBiz::sharedInstance()->editScene(scene) && section == 0)
        jv_usageEvent(kEventEditRule);
}

void JVSceneListViewContrller::gotoAddShortcut()
{
    JVSmartSceneHomeBiz::gotoManageSiriShortcut();
}
