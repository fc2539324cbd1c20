#include "tools/cloud/CloudWebContainerCalls.h"

#include <openssl/rand.h>

#include <map>
#include <mutex>

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// A web token is the session's: it is taken back when that session ends
// (sign-out, password change, another device's login), not only when its
// time is up.
struct IssuedToken {
    std::string uid;
    std::string sid;
    double expires { 0 };
};

struct WebState {
    CloudWebContainerCalls::Rules rules { CloudWebContainerCalls::defaultRules() };
    std::map<std::string, IssuedToken> tokens;
};

std::mutex& webLock()
{
    static std::mutex m;
    return m;
}

std::map<const LocalCloud*, WebState>& webStates()
{
    static std::map<const LocalCloud*, WebState> states;
    return states;
}

Value listValue(const std::vector<std::string>& list)
{
    Value out = Value::array();
    for (const auto& item : list)
        out.append(Value(item));
    return out;
}

std::string newToken()
{
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

CloudWebContainerCalls::Rules CloudWebContainerCalls::defaultRules()
{
    return Rules { { "localhost" }, {}, { "banned\\.kalvor\\.test" } };
}

void CloudWebContainerCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(webLock());
        webStates()[&cloud] = WebState {};
    }
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(webLock());
        webStates().erase(key);
    });
    cloud.registerApi("jarvo.m.client.url.conf.get", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        std::lock_guard guard(webLock());
        const auto& rules = webStates()[&call.cloud].rules;
        return CloudReply::ok(Value::dict({ { "include", listValue(rules.include) },
            { "exclude", listValue(rules.exclude) }, { "banned", listValue(rules.banned) } }));
    } });
    cloud.registerApi("jarvo.m.token.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string token = newToken();
        std::lock_guard guard(webLock());
        auto& tokens = webStates()[&call.cloud].tokens;
        std::erase_if(tokens, [&](const auto& entry) { return entry.second.expires <= call.now; });
        tokens[token] = IssuedToken { call.session->uid, call.session->sid, call.now + kTokenLifetime };
        return CloudReply::ok(Value::dict({ { "token", token }, { "expireTime", static_cast<std::int64_t>(kTokenLifetime) } }));
    } });
}

void CloudWebContainerCalls::setRules(LocalCloud& cloud, Rules rules)
{
    std::lock_guard guard(webLock());
    webStates()[&cloud].rules = std::move(rules);
}

std::optional<std::string> CloudWebContainerCalls::tokenOwner(const LocalCloud& cloud, const std::string& token)
{
    std::lock_guard guard(webLock());
    auto state = webStates().find(&cloud);
    if (state == webStates().end())
        return std::nullopt;
    auto found = state->second.tokens.find(token);
    if (found == state->second.tokens.end() || found->second.expires <= cloud.now())
        return std::nullopt;
    auto session = cloud.store().session(found->second.sid);
    if (!session || session->revoked) {
        state->second.tokens.erase(found);
        return std::nullopt;
    }
    return found->second.uid;
}
