/*
 * Registers the calls that read or change a signed-in account's profile, region and existence.
 * Most of the edits go through changeAccount, which loads the caller's account, lets a lambda
 * check and alter it, and writes it back once. The region switch does these steps itself because
 * it must also replace the session, and the cancellation ends the sessions and closes the account
 * instead of editing it.
 */
#include "tools/cloud/CloudProfileCalls.h"

#include "tools/cloud/CloudAccountSupport.h"
#include "tools/cloud/CloudMeTabCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

using namespace cloudaccount;

namespace {

struct Region {
    const char* server;
    const char* name;
};

// Serves both as the list sent to clients and as the set of codes the region switch accepts, so
// the two agree.
constexpr Region kRegions[] = { { "AY", "China" }, { "AZ", "America" }, { "EU", "Europe" }, { "IN", "India" } };

// Runs `change` on the caller's account and keeps it.
CloudReply changeAccount(CloudCallContext& call, const std::function<std::optional<CloudReply>(CloudAccount&)>& change)
{
    auto account = call.cloud.store().account(call.session->uid);
    if (!account)
        return CloudReply::error("USER_SESSION_INVALID", "the account is gone");
    // A reply from `change` means refusal and returns before updateAccount; nullopt means go on.
    // Edits made before a refusal are therefore not written: a new nickname sent with a bad
    // picture changes neither.
    if (auto refused = change(*account))
        return *refused;
    if (!call.cloud.store().updateAccount(*account))
        return CloudReply::error("SYSTEM_ERROR", "the account could not be kept");
    return CloudReply::ok(true);
}

} // namespace

void CloudProfileCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.m.user.region.list", CloudApiEntry { { "3.0" }, false, [](CloudCallContext& call) {
        Value::Array servers;
        for (const auto& region : kRegions)
            servers.push_back(Value::dict({ { "server", region.server }, { "name", region.name } }));
        return CloudReply::ok(Value::dict({ { "servers", Value(std::move(servers)) },
            { "defaultServer", regionForCountry(call.params["countryCode"].stringValue()) } }));
    } });

    cloud.registerApi("jarvo.m.user.area.select", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string server = call.params["server"].stringValue();
        bool known = false;
        for (const auto& region : kRegions)
            known = known || server == region.server;
        if (!known)
            return CloudReply::error(kParamError, "no such region");
        auto account = call.cloud.store().account(call.session->uid);
        if (!account)
            return CloudReply::error("USER_SESSION_INVALID", "the account is gone");
        // The region is stored before the session is touched, so when the write fails the caller
        // still has its session.
        account->regionCode = server;
        if (!call.cloud.store().updateAccount(*account))
            return CloudReply::error("SYSTEM_ERROR", "the account could not be kept");
        (void)call.cloud.endSession(call.session->sid);
        // The calling session has ended by now, so the client must go on with the one in this
        // reply. Other sessions of the account are not ended here.
        return openSession(call, *account);
    } });

    cloud.registerApi("jarvo.m.user.update", CloudApiEntry { { "3.1" }, true, [](CloudCallContext& call) {
        // Lives outside the lambda because the URL is needed after changeAccount has returned its
        // plain `true`.
        std::optional<std::string> pictureUrl;
        CloudReply reply = changeAccount(call, [&](CloudAccount& account) -> std::optional<CloudReply> {
            // A field that is absent keeps its value, so a client may send the nickname or the
            // picture alone.
            if (call.params.contains("nickname"))
                account.nickname = call.params["nickname"].stringValue();
            if (call.params.contains("headImg")) {
                // The last path component of an upload of the business "avatar".
                std::string key = "avatar/" + call.params["headImg"].stringValue();
                // Only a picture this account uploaded: another's key must not
                // become this account's face.
                if (key.find("..") != std::string::npos || !call.cloud.storedObject(key)
                    || call.cloud.meTab().uploaderOf(key, call.now) != call.session->uid)
                    return CloudReply::error(kParamError, "no such picture");
                // Sets the account's picture and the reply's URL in one go: headImg "x.png"
                // becomes the URL of "/storage/avatar/x.png".
                account.headPic = *(pictureUrl = call.cloud.url("/storage/" + key));
            }
            return std::nullopt;
        });
        // A successful change with a picture answers its URL; one without a picture keeps `true`,
        // and a refusal keeps its error.
        if (reply.success && pictureUrl)
            reply.result = *pictureUrl;
        return reply;
    } });

    cloud.registerApi("jarvo.m.user.timezone.update", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        return changeAccount(call, [&](CloudAccount& account) -> std::optional<CloudReply> {
            std::string zone = call.params["timezoneId"].stringValue();
            // Checked before the assignment, so only zones known to the "me" tab's calls reach the
            // account.
            if (!CloudMeTabCalls::isKnownTimeZone(zone))
                return CloudReply::error(kParamError, "no such time zone");
            account.timezoneId = zone;
            return std::nullopt;
        });
    } });

    cloud.registerApi("jarvo.m.user.unit.temp.update", CloudApiEntry { { "2.0" }, true, [](CloudCallContext& call) {
        return changeAccount(call, [&](CloudAccount& account) -> std::optional<CloudReply> {
            const Value& unit = call.params["tempUnit"];
            // The type is checked as well as the range: a tempUnit that is not an integer is
            // refused, as are 0 and 3.
            if (!unit.isInteger() || unit.intValue() < 1 || unit.intValue() > 2)
                return CloudReply::error(kParamError, "tempUnit is 1 (Celsius) or 2 (Fahrenheit)");
            account.tempUnit = unit.intValue();
            return std::nullopt;
        });
    } });

    cloud.registerApi("jarvo.m.user.data.upgrade", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        return changeAccount(call, [&](CloudAccount& account) -> std::optional<CloudReply> {
            // The version only rises: with 5 stored, a report of 3 leaves 5 and one of 7 stores 7.
            // A client with older data thus cannot set it back.
            account.dataVersion = std::max<std::int64_t>(account.dataVersion, call.params["dataVersion"].intValue());
            return std::nullopt;
        });
    } });

    cloud.registerApi("jarvo.m.user.apply.logout", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        // Copied first, because the calling session is among those ended on the next line and the
        // id is still needed to close the account.
        std::string uid = call.session->uid;
        // Sessions go before the account, so if closing fails the error arrives with the user
        // already signed out.
        endSessionsOf(call.cloud, uid, "applyLogout");
        if (!call.cloud.store().closeAccount(uid))
            return CloudReply::error("SYSTEM_ERROR", "the account could not be closed");
        return CloudReply::ok(true);
    } });
}
