/*
 * Turns the signed-in user's stored contact into a target account and type, then hands both to a
 * new code screen. That screen sends the code itself, so this one holds no request or reply
 * handling.
 */
#include "features/account/login/JVChangePwdGuideViewController.h"

#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVLoginButton.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVChangePwdGuideViewController);
JV_INSTANCE_VARIABLES(JVChangePwdGuideViewController, m_messageLabel, m_getAuthCodeButton)

namespace {

std::string filled(const std::string& format, const std::string& value)
{
    auto at = format.find("%@");
    return at == std::string::npos ? format + " " + value : format.substr(0, at) + value + format.substr(at + 2);
}

} // namespace

std::optional<JVChangePwdGuideViewController::Target> JVChangePwdGuideViewController::targetFor(
    const std::string& email, const std::string& phoneNumber)
{
    if (!email.empty())
        return Target { email, JVAuthCodeTypeEmailReset };
    if (phoneNumber.empty())
        return std::nullopt;
    // The last dash splits off the number, so "86-1380000" gives "1380000" and a text without a
    // dash is used whole. "86-" leaves an empty number and therefore no target.
    auto dash = phoneNumber.rfind('-');
    std::string number = dash == std::string::npos ? phoneNumber : phoneNumber.substr(dash + 1);
    if (number.empty())
        return std::nullopt;
    return Target { number, JVAuthCodeTypePhoneReset };
}

void JVChangePwdGuideViewController::viewDidLoad()
{
    JVLoginBaseController::viewDidLoad();
    setPageTitle(jv_localized("account_vertify"));
    auto user = JarvoSmartUser::sharedInstance();
    m_messageLabel = std::make_shared<UILabel>();
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setFont(UIFont::systemFontOfSize(14));
    m_messageLabel->setTextColor(JV_HexColor(0x495054));
    // The e-mail is preferred just as in targetFor, so the text names the same contact the code
    // goes to. A phone is shown as stored, with its prefix.
    m_messageLabel->setText(!user->email().empty()
            ? filled(jv_localized("account_vertify_message_for_email"), user->email())
            : filled(jv_localized("account_vertify_message_for_phone"), user->phoneNumber()));
    std::weak_ptr<JVChangePwdGuideViewController> weak = sharedFromThis<JVChangePwdGuideViewController>();
    m_getAuthCodeButton = std::make_shared<JVLoginButton>();
    m_getAuthCodeButton->setAccessibilityIdentifier("fgt_getcode");
    m_getAuthCodeButton->layer()->setCornerRadius(24);
    m_getAuthCodeButton->setTitle(jv_localized("login_getcode_button"));
    // There is no input to validate on this screen, so the button is enabled from the start.
    m_getAuthCodeButton->setEnabled(true);
    m_getAuthCodeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleGetAuthCode();
    }, UIControlEventTouchUpInside);
    auto root = view();
    root->addSubview(m_messageLabel);
    root->addSubview(m_getAuthCodeButton);
    m_messageLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(titleLabel()->mas_bottom()).offset(14);
    });
    m_getAuthCodeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_messageLabel->mas_bottom()).offset(70);
        make.height().equalTo(48);
    });
}

void JVChangePwdGuideViewController::handleGetAuthCode()
{
    auto user = JarvoSmartUser::sharedInstance();
    auto target = targetFor(user->email(), user->phoneNumber());
    // With neither an e-mail nor a usable number, the tap does nothing.
    if (!target)
        return;
    auto screen = std::make_shared<JVAuthCodeViewController>();
    screen->setCountryCode(user->countryCode());
    screen->setAccount(target->account);
    screen->setType(target->type);
    // Country code, account and type must be set first, because the request reads them at once.
    // The reply reaches the screen through a weak pointer, so it counts only while the local
    // pointer or the navigation stack keeps the screen alive.
    screen->resendAuthCode();
    // The push uses the navigation controller of whichever screen is on top, not necessarily this
    // one's own.
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(screen, true);
}
