#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "features/scene/action/JVNoticePurchaseCard.h"
#include "platform/uikit/view/UIWindow.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneActionRows.h"
#include "features/scene/action/JVSceneFunctionModels.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/account/login/JVLoginProtocol.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/web/JXBaseWebViewController.h"

JV_REGISTER_CLASS(JVSelectNotifyViewController);

namespace {

const char* kNoticeExecutors[] = { "appPushTrigger", "mobileVoiceSend", "smsSend" };

std::shared_ptr<JarvoSmartSceneActionModel> newNotice(unsigned type)
{
    return type == 0 ? JarvoSmartSceneActionFactory::createSendNotificationAction()
        : type == 1  ? JarvoSmartSceneActionFactory::createCallAction()
                     : JarvoSmartSceneActionFactory::createSmsAction();
}
const char* kNoticeRowIds[] = { "send_message_center", "send_phone", "send_sms" };

// The last action of the edited rule with the executor.
std::shared_ptr<JarvoSmartSceneActionModel> existingNotice(unsigned type)
{
    std::shared_ptr<JarvoSmartSceneActionModel> found;
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (const auto& action : scene->actions)
            if (action && action->actionExecutor == kNoticeExecutors[type])
                found = action;
    return found;
}

} // namespace

double JVSelectNotifyViewController::rowHeight(const std::string& subtitle, bool checked)
{
    if (!checked || subtitle.empty())
        return kRowHeight;
    UILabel measure;
    measure.setFont(UIFont::systemFontOfSize(14));
    measure.setNumberOfLines(0);
    measure.setText(subtitle);
    double text = std::ceil(measure.sizeThatFits({ JV_ScreenWidth() - 153, 1e6 }).height);
    return std::max(kRowHeight, text + 86);
}

std::string JVSelectNotifyViewController::purchaseUrl(const std::string& origin)
{
    if (origin.empty())
        return {};
    std::string lang = JV_SystemLanguageCode().value_or("");
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    std::int64_t homeId = home ? home->homeId() : 0;
    auto oem = JVCustomConfig::sharedInstance();
    std::string appId = std::to_string(oem ? oem->appId() : 0);
    return origin + "?lang=" + lang + (homeId != 0 ? "&homeId=" + std::to_string(homeId) : std::string()) + "&appId=" + appId;
}

bool JVSelectNotifyViewController::purchasePageAllowed(const std::string& url)
{
    return url.rfind("https://", 0) == 0 && url.size() > 8;
}

void JVSelectNotifyViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_select_notice_way")));
    m_next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    m_next->setAccessibilityIdentifier("send_message_next");
    m_next->setTargetAction(sharedFromThis<JVSelectNotifyViewController>(), &JVSelectNotifyViewController::nextItemAction);
    setJv_topBarRightItem(*this, m_next);
    m_rows = std::make_shared<JVSceneActionRows>(view(), JV_NaviBarHeight());
    for (unsigned type = 0; type < 3; ++type)
        m_selected[type] = existingNotice(type) != nullptr;
    m_manager = std::make_shared<JVSelectNotifyManager>();
    std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
    m_manager->setRefresh([weak](const auto&) {
        if (auto self = weak.lock())
            self->rebuild();
    });
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    m_manager->refreshServiceInfo(scene ? scene->sceneId : std::string());
}

void JVSelectNotifyViewController::rebuild()
{
    bool any = m_selected[0] || m_selected[1] || m_selected[2];
    auto theme = JVTheme::theme();
    m_next->setNormalTintColor(any && theme ? theme->primary_button_bg_color() : JV_HexColor(0xC4C6CD));
    m_rows->clear();
    m_rows->addHeader(jv_localized("scene_message_support_multix"));
    std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
    for (const auto& way : m_manager->notifyList()) {
        unsigned type = way->type;
        JVSceneActionRows::Row row;
        row.title = way->notifyName;
        row.identifier = kNoticeRowIds[type];
        row.mark = m_selected[type] ? JVSceneActionRows::Mark::Ticked : JVSceneActionRows::Mark::Unticked;
        if (m_selected[type]) {
            // An expiry note of the existing action wins over the receivers.
            std::string note;
            if (auto action = existingNotice(type); action && type != 0)
                note = action->actionDisplayNew[type == 1 ? "voice_package_has_expired" : "package_has_expired"][0].stringValue();
            row.subtitle = note.empty() ? JVSelectNotifyManager::receiverLine(*way) : note;
            row.subtitleColor = note.empty() ? "" : "#FF584F";
            row.subtitleWraps = true;
        }
        row.height = rowHeight(row.subtitle, m_selected[type]);
        row.tap = [weak, type] {
            if (auto self = weak.lock())
                self->tapWay(type);
        };
        m_rows->add(row);
    }
}

void JVSelectNotifyViewController::tapWay(unsigned type)
{
    if (type > 2)
        return;
    // Taking a way off needs no number and no quota.
    if (type == 0 || m_selected[type]) {
        m_selected[type] = !m_selected[type];
        rebuild();
        return;
    }
    auto way = m_manager->model(type);
    if (!way)
        return;
    if (JarvoUser::sharedInstance()->mobile().empty()) {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("scene_usage_tip"),
            jv_localized(type == 1 ? "scene_bind_phone_tips" : "scene_bind_note_tips"), jv_localized("action_cancel"),
            { jv_localized("jv_bind_phone_num_now") }, [](const JVAlertView::Ptr&, long index) {
                // Coming back changes nothing by itself: the user taps again.
                if (index == 1)
                    if (auto login = JVModule::serviceOfProtocol<JVLoginProtocol>())
                        login->gotoMobileBindingViewController([] {}, jv_localized("mobile_binding"));
            });
        return;
    }
    if (way->remainingTimes == 0) {
        showPurchaseServiceViewWithNotifyType(type);
        return;
    }
    m_selected[type] = true;
    if (auto action = existingNotice(type))
        action->actionDisplayNew = Value();
    rebuild();
}

void JVSelectNotifyViewController::showPurchaseServiceViewWithNotifyType(unsigned type)
{
    m_purchaseType = type;
    if (!m_purchaseCard) {
        m_purchaseCard = std::make_shared<JVNoticePurchaseCard>();
        std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
        m_purchaseCard->setBuyAction([weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_hadClickedBuyButton = true;
            self->m_purchaseCard->dismiss();
            self->gotoBuyService();
        });
        m_purchaseCard->setCloseAction([weak] {
            if (auto self = weak.lock())
                self->closePurchaseServiceView();
        });
    }
    m_purchaseCard->showInView(JXProgressUtils::getKeyWindow(), type);
}

void JVSelectNotifyViewController::closePurchaseServiceView()
{
    m_purchaseType = 0;
    if (m_purchaseCard)
        m_purchaseCard->dismiss();
}

void JVSelectNotifyViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    if (!m_hadClickedBuyButton)
        return;
    m_hadClickedBuyButton = false;
    // Back from a purchase: the quotas and receivers again, not the list of
    // services. The phone call's quota decides for both ways.
    auto call = m_manager->model(1);
    if (!call || call->remainingTimes == 0) {
        auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
        m_manager->refreshServiceInfo(scene ? scene->sceneId : std::string());
    }
}

void JVSelectNotifyViewController::gotoBuyService()
{
    auto way = m_manager->model(m_purchaseType);
    if (!way)
        return;
    std::string url = way->serviceInfoUrl;
    if (url.empty()) {
        askPurchaseDomain(m_purchaseType);
        return;
    }
    m_purchaseType = 0;
    // A purchase page is someone else's: only over https, and in a plain
    // web screen that gives it no bridge into the app.
    if (!purchasePageAllowed(url)) {
        JXProgressUtils::showError(jv_localized("scene_buy_unavailable"));
        return;
    }
    auto page = std::make_shared<JXBaseWebViewController>();
    page->setUrl(url);
    JVSmartSceneUtil::push(page);
}

// Without a page address from the service list, the phone call's page
// comes from the domain list; the SMS has no other source.
void JVSelectNotifyViewController::askPurchaseDomain(unsigned type)
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (type != 1 || !domains) {
        m_purchaseType = 0;
        return;
    }
    JXProgressUtils::showMessag(jv_localized("jv_loading"), view());
    std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
    domains->getDomainWithBizCode("mobile_alarm", std::string("telAlarm_transit"),
        [weak](const std::shared_ptr<JVDomainQueryModel>& entry) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            auto call = self->m_manager->model(1);
            std::string url = purchaseUrl(entry ? entry->urlStringWithParams(Value::dict()) : std::string());
            if (!call || url.empty()) {
                self->m_purchaseType = 0;
                JXProgressUtils::showError(jv_localized("scene_buy_unavailable"));
                return;
            }
            call->serviceInfoUrl = url;
            self->m_purchaseType = 1;
            self->gotoBuyService();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->m_purchaseType = 0;
            JXProgressUtils::showError(error);
        });
}

void JVSelectNotifyViewController::nextItemAction(JVNavigationBarItem&) { next(); }

void JVSelectNotifyViewController::next()
{
    if (!m_selected[0] && !m_selected[1] && !m_selected[2])
        return;
    if (JVAddSceneGuideManager::isInGuide()) {
        std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> notices;
        for (unsigned type = 0; type < 3; ++type)
            if (m_selected[type])
                notices.push_back(newNotice(type));
        JVAddSceneGuideManager::sharedInstance()->takeActions(std::move(notices));
        return;
    }
    auto session = JVSceneEditManager::sharedInstance();
    for (unsigned type = 0; type < 3; ++type) {
        auto existing = existingNotice(type);
        if (m_selected[type] && !existing)
            session->addAction(newNotice(type), -1);
        else if (!m_selected[type] && existing)
            session->removeAction(existing);
    }
    JVSmartSceneUtil::backToEditor();
}
