#include "features/settings/privacy/JVUserNoticeUtil.h"

#include <mutex>

#include "features/panel/web/JVHybridContainerProtocol.h"
#include "features/settings/JVSettingsStyle.h"
#include "features/settings/privacy/JVUserNoticeView.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/kv/JVSLKVInstance.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"

std::shared_ptr<JVUserNoticeUtil> JVUserNoticeUtil::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<JVUserNoticeUtil>& shared = *new std::shared_ptr<JVUserNoticeUtil>();
    std::call_once(once, [] { shared = std::make_shared<JVUserNoticeUtil>(); });
    return shared;
}

void JVUserNoticeUtil::reset()
{
    if (m_tipsAlertView)
        m_tipsAlertView->dismiss();
    m_tipsAlertView.reset();
    if (m_noticeView && m_noticeView->alert())
        m_noticeView->alert()->dismiss();
    m_noticeView.reset();
    m_noticeEntity = {};
    m_terminator = nullptr;
}

void JVUserNoticeUtil::loadUserNoticeWhenAppLaunched()
{
    std::weak_ptr<JVUserNoticeUtil> weak = weak_from_this();
    m_service.loadUserNotice(
        [weak](const JVUserNoticeEntity& entity) {
            auto self = weak.lock();
            if (!self || !entity.hasUserNotice)
                return;
            self->m_noticeEntity = entity;
            self->showUserNoticeView();
        },
        [](const NSError&) {});
}

void JVUserNoticeUtil::showUserNoticeView()
{
    auto view = JVUserNoticeView::initWithEntity(m_noticeEntity);
    std::weak_ptr<JVUserNoticeUtil> weak = weak_from_this();
    auto confirm = [weak] {
        if (auto self = weak.lock())
            self->confirmNotice();
    };
    view->confirmCompletion(confirm);
    view->setAgreeCallback(confirm);
    view->setDisagreeCallback([weak] {
        if (auto self = weak.lock())
            self->showTipsView();
    });
    view->show();
    m_noticeView = view;
}

void JVUserNoticeUtil::confirmNotice() { m_service.confirmUserNoticeWithNoticeId(m_noticeEntity.noticeId, nullptr, nullptr); }

void JVUserNoticeUtil::showTipsView()
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("jv_warm_tips"),
        jv_localized("jv_home_privacy_second_confirm_content"), JVAlertViewStyle::Alert);
    alert->setDismissOnAction(false);
    alert->setShouldHideLine(true);
    alert->setButtonHeight(47);
    double width = alert->width();
    std::weak_ptr<JVUserNoticeUtil> weak = weak_from_this();
    std::weak_ptr<JVAlertView> weakAlert = alert;
    auto again = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_home_privacy_second_confirm_again"),
        UIColor::whiteColor(), UIFont::boldSystemFontOfSize(16), [weak, weakAlert] {
            if (auto shown = weakAlert.lock())
                shown->dismiss();
            if (auto self = weak.lock())
                self->showUserNoticeView();
        });
    again->setWidth(0.7 * width);
    again->setCornerRadius(23.5);
    again->setVerticalSpacing(10);
    again->setBackgroundColor(JVSettingsStyle::themeColor(&JVTheme::primary_button_bg_color, 0x2374CC));
    again->setAccessibilityIdentifier("notice_again");
    auto exitApp = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_home_privacy_second_confirm_exit_app"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->exitApp();
        });
    exitApp->setWidth(0.7 * width);
    exitApp->setCornerRadius(23.5);
    exitApp->setVerticalSpacing(0);
    exitApp->setBorderWidth(1);
    exitApp->setBorderColor(UIColor::colorWithHex(0xE5E5E5));
    exitApp->setAccessibilityIdentifier("notice_exit_app");
    auto terminate = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("terminate_account"),
        UIColor::colorWithHex(0x81828B), UIFont::systemFontOfSize(13), [weak] {
            if (auto self = weak.lock())
                self->gotoLogoff();
        });
    terminate->setVerticalSpacing(0);
    terminate->setAccessibilityIdentifier("notice_terminate");
    alert->addAlertActions({ again, exitApp, terminate });
    auto window = JV_MainWindow();
    auto root = window ? std::dynamic_pointer_cast<UIViewController>(window->rootViewController()) : nullptr;
    if (root && root->view())
        alert->showInView(root->view());
    else
        alert->show();
    m_tipsAlertView = alert;
}

void JVUserNoticeUtil::exitApp()
{
    // Settings written just before must survive the end of the process.
    NSUserDefaults::standardUserDefaults()->synchronize();
    if (auto store = JVSLKVInstance::defaultInstance()->kvInstance())
        store->sync();
    if (m_terminator) {
        m_terminator();
        return;
    }
    ProcessExit::stopWorkers();
    ProcessExit::exitWithoutStatics(0);
}

void JVUserNoticeUtil::gotoLogoff()
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains) {
        JVProgressHUD::hideHUDForKeyWindow();
        return;
    }
    domains->getDomainWithBizCode("faq", std::string("logoff"),
        [](const std::shared_ptr<JVDomainQueryModel>& entry) {
            JVProgressHUD::hideHUDForKeyWindow();
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto hybrid = JVModule::serviceOfProtocol<JVHybridContainerProtocol>();
            auto top = JV_TopViewController();
            if (!entry || !hybrid || !top)
                return;
            auto page = hybrid->hybridVCWithUrl(entry->urlStringWithParams(Value::dict({ { "lang", JV_SystemLanguageCode().value_or("en") } })));
            if (!page)
                return;
            top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
        },
        [](const NSError&) {
            JVProgressHUD::hideHUDForKeyWindow();
            JXProgressUtils::hideHUDForView(nullptr, true);
        });
}

void JVUserNoticeUtil::userDidLogOut()
{
    if (m_tipsAlertView)
        m_tipsAlertView->dismiss();
    m_tipsAlertView.reset();
}
