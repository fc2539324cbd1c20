/*
 * Builds the automation cards for the shared card page and routes their taps. Section 0 holds the
 * user's own automations and later sections hold templates, and that split decides what a tap on
 * the card or its corner does. Taps carry a section and row, which are looked up as a record
 * before anything happens, and a lookup that finds none ends the tap. Edits and switches then go
 * to the shared home biz.
 */
#include "features/scene/tab/JVAutoListViewController.h"

#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/tab/JVSceneIndexAutoCell.h"
#include "features/scene/tab/JVSceneListViewContrller.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVAutoListViewController);

JVAutoListViewController::JVAutoListViewController(double collectionViewTopOffset)
    : JVSceneCardListPage(false, collectionViewTopOffset)
{
}

void JVAutoListViewController::refreshWithAutoArr_needScrollTopTop(const SceneList& automations, bool scrollToTop)
{
    refreshWithItems(automations, scrollToTop);
}

// The delegate is held weakly, so a pull after the tab has gone asks nobody.
void JVAutoListViewController::refreshRequested()
{
    if (auto delegate = m_delegate.lock())
        delegate->refreshAutoListData(*this);
}

std::shared_ptr<UIControl> JVAutoListViewController::makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene,
    std::size_t section, std::size_t row)
{
    auto card = std::make_shared<JVSceneIndexAutoCell>(
        section == 0 ? JVSceneIndexAutoCell::Style::Own : JVSceneIndexAutoCell::Style::Template);
    auto size = JVSceneLists::autoCardSize(JV_ScreenWidth());
    card->setFrame(CGRect::make(0, 0, size.width, size.height));
    card->setSceneModel(scene);
    card->setCornerTapped(wireCard(*card, *card->topRightButton(), section, row));
    card->autoSwithButton()->setAccessibilityIdentifier("auto_switch_" + std::to_string(row));
    card->autoSwithButton()->setAccessibilityLabel(jv_localized("jv_accessibility_power"));
    std::weak_ptr<JVAutoListViewController> weak = weakFromThis<JVAutoListViewController>();
    // The block keeps the row, not the record, and tapSwitch looks the record up when the tap
    // comes. The page is held weakly because it holds its cards, and a strong capture would keep
    // both alive.
    card->setSwitchTapped([weak, row] {
        if (auto self = weak.lock())
            self->tapSwitch(row);
    });
    return card;
}

// The flag is left unnamed because the state is read from the record. A template that shares the
// id is passed over, and the first matching card ends the search.
void JVAutoListViewController::refreshAutomationWithSceneId_enable(const std::string& sceneId, bool)
{
    // The record already holds its state; only an own automation's card
    // is drawn again.
    for (const auto& card : cards())
        if (auto* automation = dynamic_cast<JVSceneIndexAutoCell*>(card.get()); automation && !automation->isRecommend()
            && automation->sceneModel() && automation->sceneModel()->sceneId == sceneId) {
            // Setting the same record again is what makes the card redraw.
            automation->setSceneModel(automation->sceneModel());
            return;
        }
}

void JVAutoListViewController::tapCard(std::size_t section, std::size_t row)
{
    if (section != 0) {
        openTemplate(section, row, kTemplateOpenDelay);
        return;
    }
    auto automation = entry(0, row);
    if (!automation)
        return;
    std::weak_ptr<JVAutoListViewController> weak = weakFromThis<JVAutoListViewController>();
    // The state is taken once for both the button title and the action, so the sheet does what its
    // label said even if the record changes while it is open. For an enabled automation the second
    // button reads "jv_disable" and index 2 switches it to false.
    bool enabled = automation->enabled;
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_cancelButtonBold_actionHandler("",
        "", nullptr, JVAlertViewStyle::ActionSheet, { jv_localized("edit"), jv_localized(enabled ? "jv_disable" : "jv_touch") },
        jv_localized("jv_cancel"), false, [weak, row, automation, enabled](const JVAlertView::Ptr&, long index) {
            // An index other than 1 or 2 changes nothing.
            auto self = weak.lock();
            if (!self)
                return;
            // The record the sheet was opened for: a reload meanwhile may
            // have put another automation in that row.
            if (index == 1)
                self->editOwn(automation);
            else if (index == 2)
                self->switchAutomation(automation, !enabled);
        });
}

// Own automations go through editOwn and are counted; a template goes straight to the editor call
// and is not.
void JVAutoListViewController::tapCorner(std::size_t section, std::size_t row)
{
    auto automation = entry(section, row);
    if (!automation)
        return;
    auto biz = JVSmartSceneHomeBiz::sharedInstance();
    if (section == 0) {
        editOwn(automation);
        return;
    }
    // A template starts a rule only with all its devices chosen.
    if (JVSceneItemIcons::hasNotPurchasedItem(*automation)) {
        JVProgressHUD::showSimpleMessage(jv_localized("scene_need_add_all_devices"), UIWindow::keyWindow());
        return;
    }
    biz->editScene(automation);
}

// The usage event is sent only when editScene reports true, so a refused edit is not counted.
void JVAutoListViewController::editOwn(const std::shared_ptr<JarvoSmartSceneModel>& automation)
{
    if (JVSmartSceneHomeBiz::sharedInstance()->editScene(automation))
        jv_usageEvent(JVSceneListViewContrller::kEventEditRule);
}

// Only section 0 is looked up, since templates have no state to switch. The new state is the
// opposite of what the record holds at the moment of the tap.
void JVAutoListViewController::tapSwitch(std::size_t row)
{
    if (auto automation = entry(0, row))
        switchAutomation(automation, !automation->enabled);
}

// Shared by the card's switch and the sheet. No success block is passed, so only a failure is told
// to the user.
void JVAutoListViewController::switchAutomation(const std::shared_ptr<JarvoSmartSceneModel>& automation, bool enable)
{
    JVSmartSceneHomeBiz::sharedInstance()->setAuto_enable_success_failure(automation, enable, nullptr,
        [](const NSError& error) { JXProgressUtils::showError(error); });
}
