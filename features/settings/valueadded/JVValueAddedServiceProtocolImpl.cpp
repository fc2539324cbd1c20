/*
 * Fetches the list of third-party services, supplies the identity used to complete their
 * addresses, and decides when to show the Alexa guide. List and guide both come from asynchronous
 * requests whose blocks keep the request object alive. The guide is held back by two marks, one in
 * this object and one stored per user, which are checked before the request and again when the
 * answer arrives.
 */
#include "features/settings/valueadded/JVValueAddedServiceProtocolImpl.h"

#include <memory>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/settings/valueadded/JVAlexaGuidanceView.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"

JV_REGISTER_CLASS(JVValueAddedServiceProtocolImpl);

void JVValueAddedServiceProtocolImpl::getThirdPartyInfoService(std::function<void(const Value& list)> success,
    std::function<void(const NSError&)> failure)
{
    auto config = JVCustomConfig::sharedInstance();
    // Here "appId" carries the text app key, while the appId in currentIdentity is the numeric id.
    Value params = Value::dict({ { "appVersion", JV_MainBundleVersion() },
        { "appId", config ? config->jvAppKey().value_or("") : std::string() } });
    auto request = std::make_shared<JarvoSmartRequest>();
    // The request is held only by its own blocks once this method returns; capturing it keeps it
    // alive until an answer comes.
    request->requestWithApiName("jarvo.m.app.third.party.info", params, "4.0",
        [request, success](const Value& list) {
            if (success)
                success(list);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

// Reads its sources on each call, so a change of home or language shows in the next address built.
// Without a configuration the key is empty and the app id 0; without a system language "en" is
// used.
JVThirdPartyURL::Identity JVValueAddedServiceProtocolImpl::currentIdentity()
{
    auto config = JVCustomConfig::sharedInstance();
    JVThirdPartyURL::Identity id;
    id.appKey = config ? config->jvAppKey().value_or("") : std::string();
    id.appId = config ? config->appId() : 0;
    id.language = JV_SystemLanguageCode().value_or("en");
    id.homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    return id;
}

std::string JVValueAddedServiceProtocolImpl::handleThirdPartyUrl(const Value& item) const
{
    return JVThirdPartyURL::forItem(item, currentIdentity());
}

// Without a current user there is no stored mark to read, and the answer is false.
bool JVValueAddedServiceProtocolImpl::hasShowAlexAlert() const
{
    auto user = JarvoSmartUser::sharedInstance();
    return user && JVSLKVOperator::boolValueForKey_defaultValue(tipKey(user->uid()), Value(false)).boolValue();
}

void JVValueAddedServiceProtocolImpl::checkIfNeedShowAlexaGuide(std::function<void(bool shown)> shown)
{
    auto user = JarvoSmartUser::sharedInstance();
    // The in-memory mark is set when the guide is shown, not when a request is sent, so it does
    // not stop a second check while the first is still waiting.
    if (!user || !user->isLogin() || hasShowAlexAlert() || m_hasRequestAPI) {
        if (shown)
            shown(false);
        return;
    }
    // The user id is fixed before the request, so the mark is stored for the account that asked,
    // even if another one signs in meanwhile.
    std::string uid = user->uid();
    auto weak = weakFromThis<JVValueAddedServiceProtocolImpl>();
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.app.skill.tip",
        Value::dict({ { "gid", JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId() } }), "1.0",
        [request, weak, uid, shown](const Value& result) {
            auto self = weak.lock();
            // "support" may come as a boolean, a number or a text.
            bool due = result["type"].stringValue() == "Alexa" && result["support"].boolValue();
            // Two checks may be in flight: only the first answer shows the tip.
            if (self && (self->m_hasRequestAPI || JVSLKVOperator::boolValueForKey_defaultValue(tipKey(uid), Value(false)).boolValue()))
                due = false;
            if (self && due) {
                // Both marks are set before the guide appears, so a later answer finds them and
                // reports false. This one is not tied to a user: once set, this object shows no
                // further guide, even for another account.
                self->m_hasRequestAPI = true;
                JVSLKVOperator::setNumberValue(Value(true), tipKey(uid));
                self->showAlexaBindingGuidance();
            }
            // The caller hears false also when this object is gone by the time the answer arrives,
            // since nothing was shown then.
            if (shown)
                shown(self && due);
        },
        [request, shown](const NSError&) {
            if (shown)
                shown(false);
        });
}

void JVValueAddedServiceProtocolImpl::showAlexaBindingGuidance() { JVAlexaGuidanceView::show(); }
