#include "features/panel/review/JVRCTReviewAccountManagers.h"

#include <algorithm>

#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginProtocol.h"
#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "features/panel/review/JVRCTReviewManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

using Resolve = JVRCTReviewManager::Resolve;
using Reject = JVRCTReviewManager::Reject;

// The login module's account rules (a library the panels do not link):
// a phone number is decimal digits only, an e-mail address holds "@" and ".".
bool isPhoneFormat(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isEmailFormat(const std::string& text)
{
    return text.find('@') != std::string::npos && text.find('.') != std::string::npos;
}

// The profile-change notification of the user centre.
constexpr const char* kUpdateUserInfoNotification = "JXNotificationUpdateUserInfo";

// One payload check: the field, what it must be, the message when it is not.
enum class Need { Text, Account, Type };
struct Check {
    const char* field;
    Need need;
    const char* message;
};

std::optional<std::string> firstFailure(const Value& payload, std::initializer_list<Check> checks)
{
    for (const auto& check : checks) {
        const Value& value = payload[check.field];
        bool ok = false;
        switch (check.need) {
        case Need::Text:
            ok = !value.stringValue().empty();
            break;
        case Need::Account: {
            std::string account = value.stringValue();
            ok = !account.empty() && (isEmailFormat(account) || isPhoneFormat(account));
            break;
        }
        case Need::Type:
            ok = (value.isString() ? std::strtoll(value.stringValue().c_str(), nullptr, 10) : value.intValue()) != 0;
            break;
        }
        if (!ok)
            return std::string(check.message);
    }
    return std::nullopt;
}

constexpr Check kCountry { "countryCode", Need::Text, "wrong countryCode" };
constexpr Check kAccount { "account", Need::Account, "wrong account" };
constexpr Check kCode { "code", Need::Text, "wrong code" };
constexpr Check kType { "type", Need::Type, "wrong type" };

std::int64_t typeOf(const Value& payload)
{
    const Value& type = payload["type"];
    return type.isString() ? std::strtoll(type.stringValue().c_str(), nullptr, 10) : type.intValue();
}

// A login action: the checks, then `call` on the main queue with the
// account and one answer for success and one for the cloud's failure.
void addLoginAction(const char* action, std::initializer_list<Check> checks,
    std::function<void(const Value& payload, const std::shared_ptr<JarvoSmartUser>& user, Resolve resolve,
        JarvoSmartUser::Failure failure)>
        call)
{
    std::vector<Check> list(checks);
    JVRCTReviewManager::addReceiverForTarget("login", action, [list, call](const Value& payload, Resolve resolve, Reject reject) {
        for (const auto& check : list)
            if (auto failed = firstFailure(payload, { check }))
                return reject("", *failed, NSError());
        DispatchQueue::main()->async([payload, resolve, reject, call] {
            call(payload, JarvoSmartUser::sharedInstance(), resolve,
                [reject](const NSError& error) { reject("", "", error); });
        });
    });
}

// Opens an app route on the main queue; the promise says whether it opened.
JVRCTReviewManager::Handler routeAction(std::string route, Value params = Value::dict())
{
    return [route, params](const Value&, Resolve resolve, Reject reject) {
        DispatchQueue::main()->async([route, params, resolve, reject] {
            auto routes = JVModule::routeService();
            if (routes && routes->openRoute(route, params))
                return resolve(Value());
            reject("", "not available", NSError());
        });
    };
}

} // namespace

std::shared_ptr<JVRCTReviewLoginManager> JVRCTReviewLoginManager::shareInstance()
{
    static auto& instance = *new auto(std::make_shared<JVRCTReviewLoginManager>());
    return instance;
}

JVRCTReviewLoginManager::JVRCTReviewLoginManager()
{
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, JVUserDidLogOutNotification,
        [](const NSNotification&) { JVRCTReviewManager::dispatchEvent("logoutNotification", "login"); });
}

JVRCTReviewLoginManager::~JVRCTReviewLoginManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

void JVRCTReviewLoginManager::setup()
{
    auto done = [](Resolve resolve) { return [resolve] { resolve(Value()); }; };
    addLoginAction("loginByAccount", { kCountry, kAccount, { "password", Need::Text, "wrong password" } },
        [done](const Value& p, const auto& user, Resolve resolve, auto failure) {
            std::string account = p["account"].stringValue();
            if (isPhoneFormat(account))
                user->loginByPhone(p["countryCode"].stringValue(), account, p["password"].stringValue(), done(resolve), failure);
            else
                user->loginByEmail(p["countryCode"].stringValue(), account, p["password"].stringValue(), done(resolve), failure);
        });
    addLoginAction("getVerifyCode", { kCountry, kAccount, kType },
        [](const Value& p, const auto& user, Resolve resolve, auto failure) {
            user->sendVerifyCodeWithUserName(p["account"].stringValue(), std::nullopt, p["countryCode"].stringValue(),
                typeOf(p), [resolve](const Value&) { resolve(Value()); }, failure);
        });
    addLoginAction("loginByVerifyCode", { kCountry, kAccount, kCode, kType },
        [done](const Value& p, const auto& user, Resolve resolve, auto failure) {
            std::string account = p["account"].stringValue();
            if (isEmailFormat(account))
                user->loginWithEmail(account, p["countryCode"].stringValue(), p["code"].stringValue(), done(resolve), failure);
            else
                user->loginWithMobile(account, p["countryCode"].stringValue(), p["code"].stringValue(), done(resolve), failure);
        });
    addLoginAction("checkVerifyCode", { kCountry, kAccount, kCode, kType },
        [](const Value& p, const auto& user, Resolve resolve, auto failure) {
            user->checkCodeWithUserName(p["account"].stringValue(), std::nullopt, p["countryCode"].stringValue(),
                p["code"].stringValue(), typeOf(p),
                [resolve](bool result) { resolve(Value::dict({ { "result", result } })); }, failure);
        });
    addLoginAction("resetPassword", { kCountry, kAccount, kCode, { "newPassword", Need::Text, "wrong newPassword" } },
        [done](const Value& p, const auto& user, Resolve resolve, auto failure) {
            std::string account = p["account"].stringValue();
            if (isEmailFormat(account))
                user->resetPasswordByEmail(p["countryCode"].stringValue(), account, p["newPassword"].stringValue(),
                    p["code"].stringValue(), done(resolve), failure);
            else
                user->resetPasswordByPhone(p["countryCode"].stringValue(), account, p["newPassword"].stringValue(),
                    p["code"].stringValue(), done(resolve), failure);
        });
    addLoginAction("registerAccount", { kCountry, kAccount, kCode, { "password", Need::Text, "wrong password" } },
        [done](const Value& p, const auto& user, Resolve resolve, auto failure) {
            user->registerWithUserName(p["account"].stringValue(), std::nullopt, p["countryCode"].stringValue(),
                p["code"].stringValue(), p["password"].stringValue(), done(resolve), failure);
        });
    JVRCTReviewManager::addReceiverForTarget("login", "isLogin", [](const Value&, Resolve resolve, Reject) {
        DispatchQueue::main()->async(
            [resolve] { resolve(Value::dict({ { "result", JarvoSmartUser::sharedInstance()->isLogin() } })); });
    });
    JVRCTReviewManager::addReceiverForTarget("login", "logout", [](const Value&, Resolve resolve, Reject) {
        // Signing out runs on the main queue; the module's queue never
        // waits for it (the main queue may itself be waiting on a script).
        DispatchQueue::main()->async([resolve] {
            bool signedIn = JarvoSmartUser::sharedInstance()->isLogin();
            auto login = JVModule::serviceOfProtocol<JVLoginProtocol>();
            if (signedIn && login)
                login->signOut();
            resolve(Value::dict({ { "result", signedIn && login } }));
        });
    });
    JVRCTReviewManager::addReceiverForTarget("login", "countrySelect", [](const Value&, Resolve resolve, Reject reject) {
        DispatchQueue::main()->async([resolve, reject] {
            if (shareInstance()->presentCountryPicker())
                return resolve(Value());
            reject("", "not available", NSError());
        });
    });
    // The legal pages belong to the privacy module; without it there is none to open.
    auto legalPage = [](void (JVPrivacyAndServiceModuleProtocol::*open)()) {
        return [open](const Value&, Resolve resolve, Reject reject) {
            DispatchQueue::main()->async([open, resolve, reject] {
                auto legal = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>();
                if (!legal)
                    return reject("", "not available", NSError());
                (legal.get()->*open)();
                resolve(Value());
            });
        };
    };
    JVRCTReviewManager::addReceiverForTarget("login", "gotoUserAgreement", legalPage(&JVPrivacyAndServiceModuleProtocol::pushServiceVC));
    JVRCTReviewManager::addReceiverForTarget("login", "gotoPrivacyPolicy", legalPage(&JVPrivacyAndServiceModuleProtocol::pushPrivacyVC));
}

bool JVRCTReviewLoginManager::presentCountryPicker()
{
    auto top = JV_TopViewController();
    if (!top)
        return false;
    auto picker = std::make_shared<JXSelectCountryViewController>();
    picker->setDelegate(std::static_pointer_cast<ATSelectCountryDelegate>(shareInstance()));
    setJv_topBarCenterItem(*picker, JVNavigationBarItem::centerItem(jv_localized("choose_country_code")));
    top->presentViewController(JVNavigationController::initWithRootViewController(picker), true);
    return true;
}

void JVRCTReviewLoginManager::didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model)
{
    JVRCTReviewManager::dispatchEvent("selectCountry", "login",
        Value::dict({ { "countryCode", model.countryCode }, { "countryName", model.countryName } }));
    if (auto nav = picker.navigationController())
        nav->dismissViewControllerAnimated(true);
    else
        picker.dismissViewControllerAnimated(true);
}

std::shared_ptr<JVRCTReviewUserCenterManager> JVRCTReviewUserCenterManager::shareInstance()
{
    static auto& instance = *new auto(std::make_shared<JVRCTReviewUserCenterManager>());
    return instance;
}

JVRCTReviewUserCenterManager::JVRCTReviewUserCenterManager()
{
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kUpdateUserInfoNotification,
        [](const NSNotification&) { JVRCTReviewManager::dispatchEvent("userInfoUpdateNotification", "userCenter"); });
}

JVRCTReviewUserCenterManager::~JVRCTReviewUserCenterManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

Value JVRCTReviewUserCenterManager::userRecord()
{
    auto user = JarvoSmartUser::sharedInstance();
    Value record = Value::dict();
    auto put = [&record](const char* key, const std::string& value) {
        if (!value.empty())
            record.set(key, value);
    };
    put("uid", user->uid());
    put("headIconUrl", user->headIconUrl());
    put("nickname", user->nickname());
    put("userName", user->userName());
    put("phoneNumber", user->phoneNumber());
    put("email", user->email());
    put("countryCode", user->countryCode());
    put("regionCode", user->regionCode().value_or(""));
    put("timezoneId", user->timezoneId());
    record.set("regFrom", user->regFrom());
    put("snsNickname", user->snsNickname());
    record.set("tempUnit", user->tempUnit() == 1 ? "°C" : "°F");
    return record;
}

void JVRCTReviewUserCenterManager::setup()
{
    // The instance exists from start-up on, so profile changes reach the script.
    shareInstance();
    JVRCTReviewManager::addReceiverForTarget("userCenter", "getUserInfo", [](const Value&, Resolve resolve, Reject reject) {
        DispatchQueue::main()->async([resolve, reject] {
            if (!JarvoSmartUser::sharedInstance()->isLogin())
                return reject("", "NO login", NSError());
            resolve(userRecord());
        });
    });
    JVRCTReviewManager::addReceiverForTarget("userCenter", "getIsWatchShow", [](const Value&, Resolve resolve, Reject) {
        // No watch service exists in this app.
        resolve(Value::dict({ { "isWatchShow", false } }));
    });
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoMoreService", routeAction("settingMoreService"));
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoJVMall", routeAction("mall_user_center"));
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoHelpCenter",
        routeAction("helpCenter", Value::dict({ { "bizCode", "help_center" }, { "key", "main_page" } })));
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoMessageCenter", routeAction(JV_URL_MESSAGECENTER_MESSAGECENTER));
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoHouseManager", routeAction("jvsh_house_manage"));
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoUserInfo", routeAction("user"));
    // The user centre's settings entry: the settings screen, not the tab.
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoUserSetting", routeAction("jv_user_setting"));
    JVRCTReviewManager::addReceiverForTarget("userCenter", "gotoJVScan", routeAction("scan"));
}
