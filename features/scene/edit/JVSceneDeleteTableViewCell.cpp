/*
 * Shows a delete button and carries a tap through to the end: the deleting service runs first, and
 * only its success updates the scene cache, sends the notification and panel event, and closes the
 * editor. The scene is read from the item at the tap, so the row keeps no copy of its own. What
 * follows a success does not depend on the row still being there.
 */
#include "features/scene/edit/JVSceneDeleteTableViewCell.h"

#include <cmath>

#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/local/JVDelLocalSceneService.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSceneDeleteTableViewCellItem);
JV_REGISTER_CLASS(JVSceneDeleteTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneDeleteTableViewCell, m_backView, m_deleteButton)

JVSceneDeleteTableViewCellItem::JVSceneDeleteTableViewCellItem()
{
    setCellClass(JVSceneDeleteTableViewCell::kClassName);
    setHeight(kHeight);
}

// Builds the views once and leaves their frames to layoutSubviews, which needs the final bounds
// and the title's width.
void JVSceneDeleteTableViewCell::initView()
{
    setFrame(CGRect::make(0, 0, JV_ScreenWidth() - 32, JVSceneDeleteTableViewCellItem::kHeight));
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_backView = std::make_shared<UIView>();
    m_backView->setBackgroundColor(UIColor::clearColor());
    m_backView->layer()->setCornerRadius(8);
    contentView()->addSubview(m_backView);
    m_deleteButton = std::make_shared<UIButton>();
    m_deleteButton->setTitle(jv_localized("jv_delete_smart"), UIControlStateNormal);
    m_deleteButton->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_deleteButton->setTitleColor(JV_HexColor(0xA2A3AA), UIControlStateNormal);
    m_deleteButton->setAccessibilityIdentifier("auto_delete");
    // The row owns the button, which holds this target: the row outlives it.
    m_deleteButton->addTarget([this](UIControl&) { deleteScene(); }, UIControlEventTouchUpInside);
    m_backView->addSubview(m_deleteButton);
}

// Sets the hidden state both ways, so a row used again for another item does not keep the old one.
// Without an item the button is shown.
void JVSceneDeleteTableViewCell::cellWillAppear()
{
    if (m_deleteButton)
        m_deleteButton->setHidden(item() && item()->customData()["buttonHidden"].boolValue());
    setNeedsLayout();
}

void JVSceneDeleteTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    if (!m_backView)
        return;
    const CGRect b = contentView()->bounds();
    m_backView->setFrame(b);
    // Rounded up so a fractional width cannot cut the title. In a row 343 wide and 46 high, a
    // title of 64.2 gives a button of 65 at x = 139, y = 1.
    const double width = std::ceil(m_deleteButton->sizeThatFits({ b.size.width, 44 }).width);
    m_deleteButton->setFrame(CGRect::make((b.size.width - width) / 2, (b.size.height - 44) / 2, width, 44));
}

// Does nothing without a scene in the item. Otherwise it starts the service, whose answer may come
// later, and counts the tap.
void JVSceneDeleteTableViewCell::deleteScene()
{
    auto scene = item() ? item()->rawModelAs<std::shared_ptr<JarvoSmartSceneModel>>() : nullptr;
    if (!scene)
        return;
    // Decides which notification is sent and whether the success message appears. Either field
    // with a value of 1 or 2 is enough.
    const bool isTemplate = scene->recommendType == 1 || scene->recommendType == 2 || scene->collectionType == 1
        || scene->collectionType == 2;
    std::weak_ptr<JVSceneDeleteTableViewCell> weak = weakFromThis<JVSceneDeleteTableViewCell>();
    // A new attempt each tap; the service lives until it answers.
    m_delLocalSceneService = std::make_shared<JVDelLocalSceneService>();
    // The success block holds the scene strongly and the row weakly: the clean-up needs the scene
    // even if the table has dropped the row.
    m_delLocalSceneService->deleteSceneWithSceneModel_success_failure(scene,
        [weak, scene, isTemplate] {
            // Taken out before the notification is posted, so a listener that reads the data
            // source again does not find the scene there.
            JVSmartSceneDataSource::sharedInstance()->deleteScene(scene);
            NSNotificationCenter::defaultCenter().post(isTemplate ? kNotificationSmartSceneRecomDeleted : kNotificationSmartSceneListUpdate);
            JVSceneSaver::dispatchPanelEvent("deleteAuto", Value::dict({ { "sceneId", scene->sceneId } }));
            // The owner's block takes precedence. Without one, or when the row is gone, the top
            // controller is closed instead.
            auto self = weak.lock();
            if (self && self->m_didDelete) {
                self->m_didDelete();
            } else if (auto top = JV_TopViewController()) {
                auto nav = top->navigationController();
                // An editor inside a presented navigation controller is dismissed as a whole; one
                // that was pushed is popped. Without a navigation controller nothing closes.
                if (top->presentingViewController() && nav)
                    nav->dismissViewControllerAnimated(true);
                else if (nav)
                    nav->popViewControllerAnimated(true);
            }
            if (!isTemplate)
                JVProgressHUD::showSuccessMessage(jv_localized("jv_del_scene_succ"), nullptr, nullptr);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
    // At the tap, whatever the answer to the question.
    jv_usageEvent(scene->isManualScene() ? kEventDeleteScene : kEventDeleteAutomation);
}
