/*
 * Builds the account and security page's row list from the user's profile and the brand's
 * settings. factsOfSignedInUser copies what it needs out of the shared services into one plain
 * Facts value, and rowsFor decides from that value and the localized titles alone, so the rules
 * can be run on hand-made facts. Rows come out in display order with the rows of one section next
 * to each other, which the page relies on when it groups them.
 */
#include "features/account/me/JVAccountSecurityRows.h"

#include <algorithm>

#include "features/account/me/JVGesturePasswdService.h"
#include "features/account/me/JVUserCenterConfigProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/country/JXCountryService.h"

std::string JVAccountSecurityRows::socialTitleKey(std::int64_t regFrom)
{
    switch (regFrom) {
    case 3:
        return "account_qq";
    case 5:
        return "account_facebook";
    case 6:
        return "account_twitter";
    case 7:
        return "account_wechat";
    case 8:
        return "jv_login_apple_id";
    default:
        // rowsFor takes an empty key to mean no social row, so a source without a case here simply
        // shows none.
        return "";
    }
}

std::string JVAccountSecurityRows::regionText(const std::string& countryCode)
{
    std::string text;
    // The separator goes in only once text holds a name: one match gives the bare name, two give
    // "A / B", and no match gives an empty text.
    for (const auto& country : JXCountryService::getDefaultPhoneCodeList())
        if (country.countryCode == countryCode)
            text += (text.empty() ? "" : " / ") + country.countryName;
    return text;
}

JVAccountSecurityRows::Facts JVAccountSecurityRows::factsOfSignedInUser()
{
    auto user = JarvoSmartUser::sharedInstance();
    Facts facts;
    facts.phone = user->phoneNumber();
    facts.email = user->email();
    facts.countryCode = user->countryCode();
    facts.regFrom = user->regFrom();
    facts.snsNickname = user->snsNickname();
    // Without a brand config the code list stays empty and gestureOffered stays false, so no
    // country counts as a mobile one and no gesture row appears.
    if (auto oem = JVCustomConfig::sharedInstance()) {
        facts.mobileRegisterCountryCodes = oem->supportMobileRegisterCountryCodes();
        facts.gestureOffered = oem->needGesturePassword();
    }
    facts.hasPattern = JVGesturePasswdService::hasGesturePasswd();
    // Reads facts.countryCode, so it has to come after that field is filled.
    facts.region = regionText(facts.countryCode);
    // With no such service the defaults in Switches stand; with one, a switch it leaves unanswered
    // still counts as on.
    if (auto brand = JVModule::serviceOfProtocol<JVUserCenterConfigProtocol>()) {
        auto& shown = facts.shown;
        shown.bindAccount = brand->showBindAccount().value_or(true);
        shown.accountLocation = brand->showAccountLocation().value_or(true);
        shown.changePassword = brand->showChangePassword().value_or(true);
        shown.gestures = brand->showGesutres().value_or(true);
        shown.terminateAccount = brand->showTerminateAccount().value_or(true);
    }
    return facts;
}

std::vector<JVAccountSecurityRows::Row> JVAccountSecurityRows::rowsFor(const Facts& f)
{
    std::vector<Row> rows;
    const auto& codes = f.mobileRegisterCountryCodes;
    bool mobileCountry = std::find(codes.begin(), codes.end(), f.countryCode) != codes.end();
    const auto& shown = f.shown;
    // For example, an e-mail set, no phone and a country outside the list drops the row; the same
    // user in a listed country keeps it, and so does a user with neither phone nor e-mail.
    if (shown.bindAccount && !(!f.email.empty() && f.phone.empty() && !mobileCountry))
        rows.push_back({ "user-info", "account", Value::dict() });
    if (shown.bindAccount && !f.email.empty())
        rows.push_back({ "user-info", "thirdAccount",
            Value::dict({ { "title", jv_localized("login_change_email") }, { "rightTitle", f.email },
                { "identifier", "center_email" } }) });
    if (std::string key = socialTitleKey(f.regFrom); shown.bindAccount && !key.empty())
        rows.push_back({ "user-info", "thirdAccount",
            Value::dict({ { "title", jv_localized(key) }, { "rightTitle", f.snsNickname }, { "identifier", "center_social" } }) });
    if (shown.accountLocation)
        rows.push_back({ "region", "region",
            Value::dict({ { "region", f.region } }) });
    if (shown.changePassword)
        rows.push_back({ "three-password", "password",
            Value::dict() });
    // A stored pattern gives two rows, switch and change; without one there is the single set-up
    // row. The "type" in the data is what the page later hands to openGesture.
    if (shown.gestures && f.gestureOffered && f.hasPattern) {
        rows.push_back({ "three-password", "gestureSwitch", Value::dict() });
        rows.push_back({ "three-password", "gestureChange",
            Value::dict({ { "type", "change" } }) });
    } else if (shown.gestures && f.gestureOffered) {
        rows.push_back({ "three-password", "gestureSetting",
            Value::dict({ { "type", "setting" } }) });
    }
    if (shown.terminateAccount)
        rows.push_back({ "close", "close",
            Value::dict() });
    return rows;
}
