#include "features/scene/log/JVSceneLogDetailView.h"

#include <map>

#include "features/scene/log/JVSceneLogErrorDetailViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogDetailView);

namespace {

constexpr double kCardTitleHeight = 59;
constexpr double kActionRowHeight = 72;

} // namespace

std::string JVSceneLogDetailView::messageOf(const JarvoSmartSceneLogDetailModel& action)
{
    if (!action.errorMsg.empty())
        return action.errorMsg;
    switch (action.execStatus) {
    case 1:
        return jv_localized("jv_scene_log_action_done");
    case 3:
        return jv_localized("jv_scene_log_action_not_sent");
    case 4:
        return jv_localized("jv_scene_log_action_cut");
    default:
        return jv_localized("jv_scene_log_action_failed");
    }
}

JVSceneLogDetailView::Icon JVSceneLogDetailView::iconOf(const JarvoSmartSceneLogDetailModel& action)
{
    if (!action.actionEntityUrl.empty())
        return { action.actionEntityUrl, "" };
    const std::string& e = action.actionExecutor;
    if (e == "dpIssue" || e == "irIssue" || e == "irIssueVii") {
        auto device = JarvoSmartDevice::deviceWithDeviceId(action.actionEntityId);
        auto model = device ? device->deviceModel() : nullptr;
        return { model ? model->iconUrl() : "", kDeviceEmpty };
    }
    if (e == "deviceGroupDpIssue") {
        auto group = JarvoSmartGroup::groupWithGroupId(action.actionEntityId);
        auto model = group ? group->groupModel() : nullptr;
        if (model && !model->iconUrl().empty())
            return { model->iconUrl(), kDeviceEmpty };
        auto members = model ? JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue())
                             : std::vector<std::shared_ptr<JarvoSmartDeviceModel>> {};
        if (!members.empty() && members.front() && !members.front()->iconUrl().empty())
            return { members.front()->iconUrl(), kDeviceEmpty };
        return { "", kDeviceEmpty };
    }
    static const std::map<std::string, std::string> kinds {
        { "ruleTrigger", "JVSmartSceneModule.bundle/images/jv_scene_default_scene_icon" },
        { "ruleEnable", "JVSmartSceneModule.bundle/images/jv_scene_smart_action" },
        { "ruleDisable", "JVSmartSceneModule.bundle/images/jv_scene_smart_action" },
        { "appPushTrigger", "JVSmartSceneModule.bundle/images/jv_scene_notify_msg" },
        { "mobileVoiceSend", "JVSmartSceneModule.bundle/images/jv_scene_notify_call" },
        { "smsSend", "JVSmartSceneModule.bundle/images/jv_scene_notify_sms" },
    };
    // A pause, a home mode and the rest share the plain action picture.
    auto it = kinds.find(e);
    return { "", it == kinds.end() ? "JVSmartSceneModule.bundle/scene/jv_scene_action_view_default" : it->second };
}

double JVSceneLogDetailView::cardHeight(std::size_t actions)
{
    return actions == 1 ? 278 : actions == 2 ? 350 : 422;
}

double JVSceneLogDetailView::cardWidth(double screenWidth)
{
    return screenWidth == 320 ? 300 : screenWidth - 60;
}

void JVSceneLogDetailView::showWithTitle_actList(const std::string& title,
    const std::vector<JarvoSmartSceneLogDetailModel>& actions)
{
    hide();
    m_dataSource = actions;
    if (!cover())
        return;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();

    double h = cardHeight(actions.size()), w = cardWidth(width);
    auto card = std::make_shared<UIView>();
    card->setFrame(CGRect::make((width - w) / 2, (height - h) / 2, w, h));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(16);
    card->setClipsToBounds(true);
    card->setAccessibilityIdentifier("scene_log_detail");
    auto heading = std::make_shared<UILabel>();
    heading->setFrame(CGRect::make(16, 0, w - 32, kCardTitleHeight));
    heading->setText(title);
    heading->setFont(UIFont::boldSystemFontOfSize(16));
    heading->setTextColor(JV_HexColor(0x22242C));
    heading->setTextAlignment(NSTextAlignment::Center);
    card->addSubview(heading);

    auto table = std::make_shared<UIScrollView>();
    table->setFrame(CGRect::make(0, kCardTitleHeight, w, h - 134));
    std::weak_ptr<JVSceneLogDetailView> weak = sharedFromThis<JVSceneLogDetailView>();
    m_icons.clear();
    constexpr double kText = 16 + 44 + 12;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& action = actions[i];
        double y = kActionRowHeight * double(i);
        auto icon = std::make_shared<UIImageView>();
        icon->setFrame(CGRect::make(16, y + (kActionRowHeight - 44) / 2, 44, 44));
        icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        Icon source = iconOf(action);
        UIImagePtr placeholder = source.bundleImage.empty() ? nullptr : UIImage::imageNamed(source.bundleImage);
        if (!source.url.empty())
            jv_setImageWithURL(icon, source.url, placeholder);
        else
            icon->setImage(placeholder);
        table->addSubview(icon);
        m_icons.push_back(icon);
        auto name = std::make_shared<UILabel>();
        name->setFrame(CGRect::make(kText, y + 17, w - kText - 15, 18));
        name->setText(action.actionEntityName.empty() ? action.actionExecutor : action.actionEntityName);
        name->setFont(UIFont::systemFontOfSize(14));
        name->setTextColor(JV_HexColor(0x22242C));
        table->addSubview(name);
        auto message = std::make_shared<UIButton>();
        message->setFrame(CGRect::make(kText, y + 37, w - kText - 15, 18));
        message->setTitle(messageOf(action), UIControlStateNormal);
        message->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        message->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        message->setTitleColor(isFailed(action) ? jv_colorWithHexString(Value("#FF584F")) : JV_HexColor(0xA2A3AA),
            UIControlStateNormal);
        message->setAccessibilityIdentifier("scene_log_action_" + std::to_string(i));
        // Only a failure with sub-results leads further.
        message->setUserInteractionEnabled(isActionable(action));
        if (isActionable(action)) {
            auto underline = std::make_shared<UIView>();
            underline->setFrame(CGRect::make(0, 17, w - kText - 15, 1));
            underline->setBackgroundColor(jv_colorWithHexString(Value("#FF584F")));
            message->addSubview(underline);
        }
        message->addTarget(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->showDetail(i);
            },
            UIControlEventTouchUpInside);
        table->addSubview(message);
    }
    table->setContentSize(CGSize { w, kActionRowHeight * double(actions.size()) });
    card->addSubview(table);

    auto divider = std::make_shared<UIView>();
    divider->setFrame(CGRect::make(0, h - 58.5, w, 0.5));
    divider->setBackgroundColor(JV_HexColor(0xDBDBDB));
    card->addSubview(divider);
    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setFrame(CGRect::make(0, h - 58, w, 58));
    confirm->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    confirm->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    confirm->setAccessibilityIdentifier("smart_known");
    confirm->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchUpInside);
    card->addSubview(confirm);
    addSubview(card);
}

void JVSceneLogDetailView::hide() { uncover(); }

void JVSceneLogDetailView::showDetail(std::size_t index)
{
    if (index >= m_dataSource.size() || !isActionable(m_dataSource[index]))
        return;
    auto detail = m_dataSource[index].detail;
    hide();
    auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
    page->setDataSource(std::move(detail));
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
}
