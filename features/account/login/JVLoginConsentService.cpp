/*
 * Asks for consent through JVLoginAlert and opens each agreement text as a page on the top
 * screen's navigation stack.
 */
#include "features/account/login/JVLoginConsentService.h"

#include "features/account/login/JVLoginAlert.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginTextPageViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVLoginConsentService);

namespace {

// Takes localization keys, not shown text. When the top screen has no navigation controller,
// nothing opens.
void pushTextPage(const std::string& titleKey, const std::string& textKey)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (nav)
        nav->pushViewController(std::make_shared<JVLoginTextPageViewController>(jv_localized(titleKey), jv_localized(textKey)), true);
}

} // namespace

void JVLoginConsentService::presentPrivacyAgreementVC(std::function<void()> agreed)
{
    // Disagree comes first and so becomes the cancel button; it has no action, so the caller is
    // not told of a refusal.
    JVLoginAlert::show(jv_localized("login_privacy_title"), jv_localized("login_privacy_content"),
        { { jv_localized("jv_disagree"), kDisagreeIdentifier, nullptr },
            { jv_localized("jv_agree"), kAgreeIdentifier, [agreed] {
                 // Recorded before the callback runs, so code in the callback already finds the
                 // consent stored.
                 JVLoginModuleBiz::setHadShowedUserPrivacy();
                 if (agreed)
                     agreed();
             } } });
}

void JVLoginConsentService::pushServiceVC() { pushTextPage("service_agreement", "login_service_agreement_text"); }

void JVLoginConsentService::pushPrivacyVC() { pushTextPage("login_privacy_title", "login_privacy_policy_text"); }
