// JVUserService, second half: region, profile, sign-out, deletion, data
// upgrade and server time.
#include "sdk/base/account/JVUserService.h"

#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"

namespace {

// Changes one field of the held session and stores it.
void updateSession(const std::function<void(JarvoUser&)>& change)
{
    if (auto user = JarvoUser::sharedInstance()) {
        change(*user);
        JarvoUser::synchronize();
    }
}

} // namespace

void JVUserService::regionListWithCountryCode(const std::string& countryCode, RegionSuccess success, Failure failure)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
    send("jarvo.m.user.region.list", "3.0", Value::dict({ { "countryCode", countryCode } }),
        [success = std::move(success)](const Value& result) {
            if (success)
                success(JVRegionModel::listFromResult(result));
        },
        std::move(failure));
}

void JVUserService::switchUserRegion(const std::string& regionCode, Done success, Failure failure)
{
    auto user = JarvoUser::sharedInstance();
    std::uint64_t source = user ? user->source() : 0;
    std::string countryCode = JVEnvConfig::sharedInstance()->countryCode();
    send("jarvo.m.user.area.select", "1.0", Value::dict({ { "server", regionCode } }),
        [source, countryCode, success = std::move(success), failure](const Value& result) {
            // Without a new session the old one is kept: the next call tells
            // whether the cloud still knows it.
            if (!replyHoldsSession(result)) {
                if (failure)
                    failure(systemError());
                return;
            }
            // The old session is gone at the cloud; the new region's replaces it.
            JarvoUser::clearUserInfo();
            JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
            JarvoUser::resetWithUserInfo(result, source);
            if (success)
                success();
        },
        failure);
}

void JVUserService::userUpdate(const std::string& nickname, Done success, Failure failure)
{
    send("jarvo.m.user.update", "3.1", Value::dict({ { "nickname", nickname } }),
        [nickname, success = std::move(success)](const Value&) {
            updateSession([&](JarvoUser& user) { user.setNickname(nickname); });
            if (success)
                success();
        },
        std::move(failure));
}

void JVUserService::updateHeadIcon(const std::string& storedPath, Done success, Failure failure)
{
    auto user = JarvoUser::sharedInstance();
    std::string nickname = user ? user->nickname() : std::string();
    std::size_t slash = storedPath.find_last_of('/');
    std::string fileName = slash == std::string::npos ? storedPath : storedPath.substr(slash + 1);
    send("jarvo.m.user.update", "3.1", Value::dict({ { "nickname", nickname }, { "headImg", fileName } }),
        [success = std::move(success)](const Value& result) {
            updateSession([&](JarvoUser& user) { user.setHeadPic(result.stringValue()); });
            if (success)
                success();
        },
        std::move(failure));
}

void JVUserService::updateUserInfo(Done success, Failure failure)
{
    send("jarvo.m.user.info.get", "1.0", Value(),
        [success = std::move(success)](const Value& result) {
            JarvoUser::updateUserInfo(result);
            if (success)
                success();
        },
        std::move(failure));
}

void JVUserService::signOut(Done success, Failure failure)
{
    send("jarvo.m.user.loginout", "1.0", Value(), done(std::move(success)), std::move(failure));
}

void JVUserService::disableUser(Done success, Failure failure)
{
    send("jarvo.m.user.apply.logout", "1.0", Value(), done(std::move(success)), std::move(failure));
}

bool JVUserService::checkVersionUpgrade() const
{
    auto user = JarvoUser::sharedInstance();
    return JarvoUser::isLogin() && user && user->dataVersion() < 1;
}

void JVUserService::upgradeVersion(Done success, Failure failure)
{
    send("jarvo.m.user.data.upgrade", "1.0", Value::dict({ { "dataVersion", 1 } }),
        [success = std::move(success)](const Value&) {
            updateSession([](JarvoUser& user) { user.setDataVersion(1); });
            if (success)
                success();
        },
        std::move(failure));
}

void JVUserService::getServiceTimerWithSuccess(Success success, std::function<void()> failure)
{
    send("jarvo.p.time.get", "1.0", Value(Value::Dictionary {}),
        [success = std::move(success)](const Value& result) {
            if (success)
                success(result);
        },
        [failure = std::move(failure)](const NSError&) {
            if (failure)
                failure();
        });
}
