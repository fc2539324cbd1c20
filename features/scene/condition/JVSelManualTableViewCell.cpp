#include "features/scene/condition/JVSelManualTableViewCell.h"

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/condition/JVSelConditionTableViewCell.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"

JV_REGISTER_CLASS(JVSelManualTableViewCell);

const std::shared_ptr<UIImageView>& JVSelManualTableViewCell::warningImageView()
{
    if (!m_warningImageView) {
        m_warningImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kWarning));
        m_warningImageView->setContentMode(UIViewContentMode::Center);
        m_warningImageView->setHidden(true);
    }
    return m_warningImageView;
}

const std::shared_ptr<UIView>& JVSelManualTableViewCell::selectBackView()
{
    if (!m_selectBackView)
        m_selectBackView = JVSelConditionTableViewCell::makeSelectBackView();
    return m_selectBackView;
}

void JVSelManualTableViewCell::initView()
{
    JVSceneLeftRightLabelTableViewCell::initView();
    setSelectionStyle(UITableViewCellSelectionStyle::Default);
    setSelectedBackgroundView(selectBackView());
    contentView()->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(warningImageView());
}

bool JVSelManualTableViewCell::hasOtherCondition()
{
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    return scene && !scene->conditions.empty() && scene->conditions.front()
        && scene->conditions.front()->entityType != JarvoSmartSceneConditionModel::kTapToRun;
}

bool JVSelManualTableViewCell::hasNotSupportAction()
{
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    if (!scene)
        return false;
    for (const auto& a : scene->actions)
        if (a && (a->actionExecutor == "ruleTrigger" || a->actionExecutor == "appPushTrigger"
                || a->actionExecutor == "mobileVoiceSend" || a->actionExecutor == "smsSend"))
            return true;
    return false;
}

std::optional<std::string> JVSelManualTableViewCell::refusal()
{
    if (hasOtherCondition())
        return jv_localized("scene_maunal_execute_not_exsit_with_other");
    if (hasNotSupportAction())
        return jv_localized("scene_action_not_support_this_condition");
    return std::nullopt;
}

void JVSelManualTableViewCell::cellWillAppear()
{
    titleLabel()->setText(jv_localized("scene_click_execute"));
    subTitleLabel()->setText("");
    const bool refused = hasOtherCondition() || hasNotSupportAction();
    titleLabel()->setAlpha(refused ? 0.4 : 1.0);
    arrowImageView()->setHidden(refused);
    warningImageView()->setHidden(!refused);
    warningImageView()->setAccessibilityIdentifier(accessibilityIdentifier() + "_warn");
    setNeedsLayout();
}

void JVSelManualTableViewCell::layoutSubviews()
{
    JVSceneLeftRightLabelTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    warningImageView()->setFrame(CGRect::make(b.size.width - kSide - 16, (b.size.height - 16) / 2, 16, 16));
}

void JVSelManualTableViewCell::didSelectRow()
{
    if (auto why = refusal()) {
        JVProgressHUD::showSimpleMessage(*why, nullptr);
        return;
    }
    JVSceneEditManager::sharedInstance()->addCondition(JarvoSmartSceneConditionFactory::createManualExecuteCondition(), -1);
    JVSmartSceneUtil::backToEditor();
}
