/*
 * Answers whether the user may manage a home, and runs two dialogs: the invitation and the
 * firmware notice. The current home's id is read from JVSmartHouseHomeBiz on each call, so a
 * switch of home is seen at the next one. An invitation runs from checkHomeIsPending through a
 * button to answerInvitation, which asks the shared home manager and reports to the Answered
 * callback. The firmware notice runs from showErrorDialog to openUpgradePage, which finds an
 * address and hands it to the route service.
 */
#include "features/home/JarvoSmartHomeUtil.h"

#include <algorithm>
#include <cctype>

#include "features/home/JVHomeRoutes.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "modulekit/JVCustomConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The cloud's home name is data: it fills the placeholder, never a format.
std::string fillName(const std::string& format, const std::string& name)
{
    // Only the first placeholder is filled and the inserted name is not scanned again, so a name
    // that itself holds "%@" stays plain text. "Join %@?" with "Lake" finds at = 5 and gives "Join
    // Lake?".
    auto at = format.find("%@");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + name + format.substr(at + 2);
}

} // namespace

std::shared_ptr<JarvoSmartHome> JarvoSmartHomeUtil::currentHome()
{
    return JarvoSmartHome::homeWithHomeId(JVSmartHouseHomeBiz::cachedHomeId().value_or(0));
}

bool JarvoSmartHomeUtil::homeAdminValidation(const std::shared_ptr<JarvoSmartHomeModel>& home)
{
    if (!home) {
        if (auto routes = JVModule::routeService())
            routes->openRoute("jumpHome", Value());
        return false;
    }
    if (home->admin())
        return true;
    JVAlertView::simpleAlertWithTitle(jv_localized("jv_member_not_operate"), jv_localized("jv_contact_manager"),
        jv_localized("cancel"));
    return false;
}

bool JarvoSmartHomeUtil::homeAdminValidation()
{
    auto id = JVSmartHouseHomeBiz::cachedHomeId();
    if (!id || *id == 0) {
        if (auto routes = JVModule::routeService())
            routes->openRoute("jumpHome", Value());
        return false;
    }
    // This overload goes by the role number, the other by the admin flag. A home whose model is
    // null takes the same way as a plain member and gets the alert.
    auto model = JarvoSmartHome::homeWithHomeId(*id)->homeModel();
    if (model && model->role() >= 1)
        return true;
    JVAlertView::simpleAlertWithTitle(jv_localized("jv_member_not_operate"), jv_localized("jv_contact_manager"),
        jv_localized("got_it"));
    return false;
}

std::string JarvoSmartHomeUtil::defaultUpgradePageUrl()
{
    auto config = JVCustomConfig::sharedInstance();
    // The conditional yields a temporary Value, and binding it to the const reference keeps it
    // alive to the end of the function.
    const Value& configured = config ? config->rawConfig()["firmware_notice_url"] : Value();
    return configured.isString() && !configured.stringValue().empty() ? configured.stringValue() : kDefaultUpgradePageUrl;
}

namespace {

void openUpgradePage()
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    auto open = [](const std::string& address) {
        if (auto routes = JVModule::routeService())
            routes->openRoute(JVHomeRoutes::browserRoute(address), Value());
    };
    // Without the domain service there is nothing to wait for, so the default page opens at once
    // and no HUD is raised.
    if (!domains) {
        open(JarvoSmartHomeUtil::defaultUpgradePageUrl());
        return;
    }
    // Raised before the query; both answers below take it down before they do anything else.
    JXProgressUtils::showMessag("", nullptr);
    domains->getDomainWithBizCode("updevice", std::string("season"),
        [open](const std::shared_ptr<JVDomainQueryModel>& entry) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            std::string address = JarvoSmartHomeUtil::defaultUpgradePageUrl();
            std::string country = JV_ISOCountryCode().value_or("");
            // Upper case first, so that "cn" also matches "CN" below. An unknown country is an
            // empty string and counts as outside China; a null entry leaves the default address in
            // place.
            std::transform(country.begin(), country.end(), country.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            if (country != "CN" && entry)
                address = entry->urlStringWithParams(Value::dict({ { "lang", "en" } }));
            open(address);
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

} // namespace

void JarvoSmartHomeUtil::showErrorDialog()
{
    // The uid is part of the key, so each user has a separate mark: uid "42" gives
    // "ERRORKEY_Devices42".
    const std::string key = "ERRORKEY_Devices" + JarvoUser::sharedInstance()->uid();
    Value shown = JVSLKVOperator::objectValueForKey_objectClass(key, "NSString");
    if (shown.isString() && !shown.stringValue().empty())
        return;
    // The check button is passed as the cancel title and there are no other titles, so the handler
    // has no index to tell apart.
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("firmware_upgrade_exception_tip"),
        jv_localized("firmware_upgrade_exception_msg"), jv_localized("firmware_upgrade_exception_check"), {},
        [](const auto&, long) { openUpgradePage(); });
    // Written as soon as the dialog is raised, not when its button is pressed. The key serves as
    // its own value because the test above asks only for a non-empty string.
    JVSLKVOperator::setObjectValue(Value(key), key);
}

std::shared_ptr<JarvoSmartHomeManager> JarvoSmartHomeUtil::homeManager()
{
    // Allocated once and never freed, so no destructor at exit can take the manager away from a
    // late answer.
    static auto& manager = *new auto(std::make_shared<JarvoSmartHomeManager>());
    return manager;
}

void JarvoSmartHomeUtil::answerInvitation(std::int64_t homeId, bool accept, Answered answered)
{
    if (!accept)
        JVSLKVOperator::setNumberValue(Value(homeId), JVSmartHouseHomeBiz::kDefaultHomeRemove);
    homeManager()->joinFamilyWithHomeId(
        homeId, accept,
        [accept, answered](bool) {
            // Posted before the caller's callback, so observers of the notification hear of the
            // new home first.
            if (accept)
                NSNotificationCenter::defaultCenter().post(kNotificationHomeAcceptAdd);
            if (answered)
                answered(accept, true);
        },
        [accept, answered](const NSError& error) {
            JXProgressUtils::showError(error);
            // The mark is cleared by writing 0, the id that stands for no home, rather than by
            // removing the key.
            if (!accept)
                JVSLKVOperator::setNumberValue(Value(0), JVSmartHouseHomeBiz::kDefaultHomeRemove);
            if (answered)
                answered(accept, false);
        });
}

bool JarvoSmartHomeUtil::checkHomeIsPending(const std::shared_ptr<JarvoSmartHomeModel>& home, Answered answered)
{
    if (!home || home->dealStatus() != JVSmartHouseHomeBiz::kInvited)
        return false;
    // The buttons capture the id and not the model, so the answer goes to the home the dialog was
    // raised for.
    std::int64_t homeId = home->homeId();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("invitation_confirm"),
        fillName(jv_localized("invitation_confirm_detail"), home->name()), JVAlertViewStyle::Alert);
    auto refuse = JVAlertAction::actionWithTitle_alertAciton(jv_localized("invitation_refuse"),
        [homeId, answered] { answerInvitation(homeId, false, answered); });
    refuse->setIsCancel(true);
    refuse->setAccessibilityIdentifier("homepage_disagree");
    auto accept = JVAlertAction::actionWithTitle_alertAciton(jv_localized("invitation_accept"),
        [homeId, answered] { answerInvitation(homeId, true, answered); });
    accept->setAccessibilityIdentifier("homepage_agree");
    alert->addAlertActions({ refuse, accept });
    alert->show();
    return true;
}
