#include "tools/cloud/CloudAccountSupport.h"

#include <algorithm>

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace cloudaccount {

CloudReply openSession(CloudCallContext& call, const CloudAccount& account)
{
    auto session = call.cloud.store().createSession(account.uid, call.app.appKey, call.now);
    if (!session)
        return CloudReply::error("SYSTEM_ERROR", "no session could be made");
    if (call.cloud.singleDeviceLogin())
        call.cloud.endSessionsOfAccount(account.uid, "denyLoginWithMultipleDevice", session->sid);
    return CloudReply::ok(call.cloud.loginResult(account, *session));
}

std::string regionForCountry(const std::string& countryCode)
{
    if (countryCode == "86")
        return "AY";
    if (countryCode == "1")
        return "AZ";
    return "EU";
}

void endSessionsOf(LocalCloud& cloud, const std::string& uid, const std::string& reason)
{
    cloud.endSessionsOfAccount(uid, reason);
}

bool isMobileName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isEmailName(const std::string& name)
{
    auto at = name.find('@');
    if (at == std::string::npos || at == 0 || name.find('@', at + 1) != std::string::npos)
        return false;
    auto dot = name.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < name.size();
}

std::optional<CloudReply> codeFailure(CloudVerificationCodes::Check check, const std::string& name)
{
    if (check == CloudVerificationCodes::Check::Good)
        return std::nullopt;
    if (check == CloudVerificationCodes::Check::Expired)
        return CloudReply::error(kCodeExpired, "the verification code has expired");
    bool email = name.find('@') != std::string::npos;
    return CloudReply::error(email ? kEmailCodeWrong : kPhoneCodeWrong, "the verification code is wrong");
}

Result<CloudAccount> createAccount(LocalCloud& cloud, CloudAccount account, const std::string& passwordMd5)
{
    bool taken = !account.uid.empty() && cloud.store().account(account.uid);
    for (const std::string* name : { &account.username, &account.email, &account.mobile })
        taken = taken || (!name->empty() && cloud.store().accountByName(account.countryCode, *name));
    if (taken)
        return makeError("JVLocalCloudErrorDomain", 20, kIsExists);
    account.regionCode = regionForCountry(account.countryCode);
    JV_TRY(account.uid, cloud.store().createAccount(account, passwordMd5));
    return account;
}

} // namespace cloudaccount
