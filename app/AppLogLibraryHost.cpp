/*
 * Answers the foundation's questions about app, user and environment by asking the SDK, the OEM
 * configuration and the module framework at the time of each call. The answers are not cached
 * here, so a sign-in, sign-out or newly served module shows in the next call. The one object held
 * is the request helper, which is created with the host and shared by its cloud calls.
 */
#include "app/AppLogLibraryHost.h"

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"

namespace {

// The signed-in user's record; nullptr when nobody is signed in.
std::shared_ptr<JarvoUser> signedInUser() { return JarvoUser::isLogin() ? JarvoUser::sharedInstance() : nullptr; }

} // namespace

AppLogLibraryHost::AppLogLibraryHost() : m_request(std::make_shared<JarvoSmartRequest>()) { }

void AppLogLibraryHost::requestWithApiName(const std::string& apiName, const Value& postData,
    const std::string& version, Success success, Failure failure)
{
    m_request->requestWithApiName(apiName, postData, version, std::move(success), std::move(failure));
}

std::string AppLogLibraryHost::appKey() const
{
    auto oem = JVCustomConfig::sharedInstance();
    // A missing configuration and a missing key both come out as an empty string, so callers
    // cannot tell them apart.
    return oem ? oem->jvAppKey().value_or("") : "";
}

std::string AppLogLibraryHost::gitCommitHash() const
{
    auto oem = JVCustomConfig::sharedInstance();
    return oem ? oem->gitCommitHash() : "";
}

std::optional<std::string> AppLogLibraryHost::userId() const
{
    auto user = signedInUser();
    // An empty uid counts as no user, whereas userName passes on an empty name as it is.
    if (!user || user->uid().empty())
        return std::nullopt;
    return user->uid();
}

std::optional<std::string> AppLogLibraryHost::userName() const
{
    auto user = signedInUser();
    if (!user)
        return std::nullopt;
    return user->username();
}

void AppLogLibraryHost::sendEvent(const std::string& eventId, const Value& attributes)
{
    // The service is found by protocol name, so the cast checks that it really has the event
    // interface; a null or differently typed service drops the event.
    auto service = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
        JVModule::serviceOfProtocol(kEventServiceProtocol));
    if (service)
        service->event(eventId, attributes);
}

std::shared_ptr<NSURLSession> AppLogLibraryHost::uploadSession() const
{
    return NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
}

std::int64_t AppLogLibraryHost::sdkEnvironment() const { return JarvoSmartSDK::sharedInstance()->env(); }

std::optional<std::string> AppLogLibraryHost::regionCode() const
{
    auto user = signedInUser();
    if (!user)
        return std::nullopt;
    auto domain = user->domain();
    // A signed-in user may still have no domain, which gives nullopt just as being signed out
    // does.
    if (!domain)
        return std::nullopt;
    return domain->regionCode;
}
