#include "features/settings/privacy/JVPrivacyAndServiceModuleProtocolImpl.h"

#include "features/settings/privacy/JVPrivacyContentView.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVPrivacyAndServiceModuleProtocolImpl);

namespace {

void openPrivacyPage(const char* key, const char* titleKey)
{
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
        domains->gotoWebViewWithKey(key, jv_localized(titleKey), nullptr, nullptr);
}

} // namespace

void JVPrivacyAndServiceModuleProtocolImpl::pushPrivacyVC() { openPrivacyPage("privacy", "login_privacy_title"); }

void JVPrivacyAndServiceModuleProtocolImpl::pushServiceVC() { openPrivacyPage("service_url", "service_agreement"); }

void JVPrivacyAndServiceModuleProtocolImpl::presentPrivacyAgreementVC(std::function<void()> agreed)
{
    auto content = std::make_shared<JVPrivacyContentView>();
    auto alert = JVAlertView::initWithViewAndTitle(jv_localized("login_privacy_title"), "", content, JVAlertViewStyle::Alert,
        {}, "", nullptr);
    content->layoutWithAlertWidth(alert->width());
    auto colour = UIColor::colorWithHex(0x22242C);
    auto disagree = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_disagree"), colour,
        UIFont::boldSystemFontOfSize(16), nullptr);
    disagree->setAccessibilityIdentifier("privacy_disagree");
    auto agree = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_agree"), colour,
        UIFont::boldSystemFontOfSize(16), [agreed] {
            if (agreed)
                agreed();
        });
    agree->setAccessibilityIdentifier("privacy_agree");
    alert->addAlertActions({ disagree, agree });
    auto top = JV_TopViewController();
    if (top && top->view())
        alert->showInView(top->view());
    else
        alert->show();
}
