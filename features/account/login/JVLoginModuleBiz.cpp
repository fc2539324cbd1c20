/*
 * Gathers the login rules as static methods over the key-value store, the module services and the
 * shared JarvoSmartUser, with no state of its own. Finished logins, registrations and sign-outs
 * take the same path: check the login state, announce the event, then ask the application service
 * to rebuild the root screen. The user object must therefore have changed state before
 * signOutCompleted, loginCompleted or registerCompleted runs, because each returns without
 * announcing when the state does not fit. The format checks and country lookups depend only on
 * their argument and the country list.
 */
#include "features/account/login/JVLoginModuleBiz.h"

#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVSocialLoginProtocol.h"
#include "foundation/helpers/NSRegularExpressionJV.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleConfigBlueprint.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/country/JXCountryService.h"

namespace {

constexpr const char* kBizModule = "JVLoginModuleBizKit";

// Turns a nil or null entry into nullopt. A stored empty text is not filtered out, so callers have
// to handle both.
std::optional<std::string> storedText(const char* key)
{
    Value v = JVSLKVOperator::stringValueForKey(key);
    if (v.isNil() || v.isNull())
        return std::nullopt;
    return v.stringValue();
}

// One call hands the service the module event and the notification name together; without a notify
// service neither goes out from here.
void announce(const char* notify, const char* notification)
{
    if (auto service = JVModule::notifyService())
        service->triggerNotify_withUserInfo_postNotification(notify, Value(), notification);
}

bool socialAvailable(unsigned type)
{
    auto social = JVModule::serviceOfProtocol<JVSocialLoginProtocol>();
    return social && social->avaliableForType(type);
}


} // namespace

std::optional<std::string> JVLoginModuleBiz::getUserRegion() { return storedText(kUserRegionKey); }
std::optional<std::string> JVLoginModuleBiz::getUserRegionName() { return storedText(kUserRegionNameKey); }
void JVLoginModuleBiz::setUserRegion(const std::string& region) { JVSLKVOperator::setStringValue_forKey(Value(region), kUserRegionKey); }
void JVLoginModuleBiz::setUserRegionName(const std::string& name) { JVSLKVOperator::setStringValue_forKey(Value(name), kUserRegionNameKey); }
bool JVLoginModuleBiz::getHadShowedUserPrivacy() { return JVSLKVOperator::boolValueForKey(kHadShowedUserPrivacyKey).boolValue(); }
void JVLoginModuleBiz::setHadShowedUserPrivacy() { JVSLKVOperator::setNumberValue(Value(true), kHadShowedUserPrivacyKey); }

bool JVLoginModuleBiz::isPasswordFormat(const std::string& text)
{
    // The first lookahead rejects text without an ASCII letter, the second text without a digit.
    // "abc123" passes, "123456" fails the first, "abcdef" the second, and "ab12" passes both but
    // is too short.
    return !text.empty() && jv_regexFind("^(?![^a-zA-Z]+$)(?!\\D+$).{6,20}$", text);
}

// A dialling prefix has to be kept apart from the number: "+123" fails because of the plus sign.
bool JVLoginModuleBiz::isPhoneFormat(const std::string& text) { return !text.empty() && jv_regexFind("^\\d+$", text); }

bool JVLoginModuleBiz::isEmailFormat(const std::string& text)
{
    return !text.empty() && text.find('@') != std::string::npos && text.find('.') != std::string::npos;
}

bool JVLoginModuleBiz::_isCN()
{
    // An unknown country becomes an empty string and so counts as outside CN.
    std::string code = JV_ISOCountryCode().value_or("");
    // The cast matters because std::toupper is undefined for negative char values.
    for (auto& c : code)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return code == "CN";
}

// The country test splits the four logins into two pairs that are never offered together. The type
// numbers are those loginWithSocialType switches on.
bool JVLoginModuleBiz::isQQValid() { return socialAvailable(2) && _isCN(); }
bool JVLoginModuleBiz::isWXVaild() { return socialAvailable(0) && _isCN(); }
bool JVLoginModuleBiz::isFBVaild() { return socialAvailable(5) && !_isCN(); }
bool JVLoginModuleBiz::isTWVaild() { return socialAvailable(6) && !_isCN(); }

void JVLoginModuleBiz::signOut()
{
    auto user = JarvoSmartUser::sharedInstance();
    if (!user->isLogin()) {
        signOutCompleted();
        return;
    }
    JXProgressUtils::showMessag("", JV_TopView());
    user->loginOut(
        [] {
            // The progress view goes first, since signOutCompleted rebuilds the root and
            // JV_TopView() could then answer another view.
            JXProgressUtils::hideHUDForView(JV_TopView(), true);
            signOutCompleted();
        },
        [](const NSError& error) {
            // A failed sign-out announces nothing and leaves the root as it is.
            JXProgressUtils::hideHUDForView(JV_TopView(), true);
            JXProgressUtils::showError(error);
        });
}

void JVLoginModuleBiz::signOutCompleted()
{
    if (JarvoSmartUser::sharedInstance()->isLogin()) {
        JVLOG(0, kBizModule, "User is Login cant't reset to LoginViewController, please logout");
        return;
    }
    // Listeners hear of the sign-out before the root is rebuilt; JVLoginModuleBizKitImpl drops its
    // session observer on this event.
    announce(JVModuleLoginNotifyProtocol::kUserDidLogOut, JVUserDidLogOutNotification);
    if (auto app = JVModule::applicationService())
        app->reloadRootViewController();
}

void JVLoginModuleBiz::loginCompleted() { _loginCompletedWithRegister(false); }
void JVLoginModuleBiz::registerCompleted() { _loginCompletedWithRegister(true); }

void JVLoginModuleBiz::_loginCompletedWithRegister(bool isRegister)
{
    if (!JarvoSmartUser::sharedInstance()->isLogin())
        return;
    // A registration announces two events, registration first and then login, so listeners for the
    // login event also cover new accounts.
    if (isRegister)
        announce(JVModuleLoginNotifyProtocol::kUserDidRegisterSuccess, JVUserDidRegisterSuccessNotification);
    announce(JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, JVUserDidLoginSuccessNotification);
    if (auto app = JVModule::applicationService())
        app->reloadRootViewController();
    auto tabs = JVModule::tabService();
    auto config = JVModule::configService();
    if (tabs && config)
        tabs->reloadTabsWithSelectModule(config->tabSelectedModule());
}

std::optional<JXCountryModel> JVLoginModuleBiz::getCountryModelWithCountryCode(const std::string& code)
{
    // The first match in list order wins if several entries share a code.
    for (const auto& country : JXCountryService::getDefaultPhoneCodeList())
        if (country.countryCode == code)
            return country;
    return std::nullopt;
}

std::optional<JXCountryModel> JVLoginModuleBiz::getCountryModelWithAbb(const std::string& abb)
{
    // The text is compared as given, without the upper-casing _isCN does, so its case must match
    // the list.
    for (const auto& country : JXCountryService::getDefaultPhoneCodeList())
        if (country.countryAbb == abb)
            return country;
    return std::nullopt;
}
