#include "features/account/me/JVGesturePasswdService.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/account/JarvoSmartUser.h"

namespace {

constexpr int kIterations = 20000;
constexpr const char* kScheme = "pbkdf2-sha256";

std::string userKey(const char* name)
{
    return std::string(name) + "_" + JarvoSmartUser::sharedInstance()->uid();
}

std::string stored()
{
    return JVSLKVOperator::stringValueForKey(userKey(JVGesturePasswdService::kPasswdKey)).stringValue();
}

std::vector<unsigned char> derive(std::string_view pattern, const std::vector<unsigned char>& salt, int iterations)
{
    std::vector<unsigned char> out(32);
    PKCS5_PBKDF2_HMAC(pattern.data(), static_cast<int>(pattern.size()), salt.data(), static_cast<int>(salt.size()),
        iterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
    return out;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Right when the drawing matches the stored record; nullopt: no record.
std::optional<bool> matches(const std::string& record, std::string_view pattern)
{
    if (record.empty())
        return std::nullopt;
    auto parts = split(record, '$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return record == pattern; // kept in clear by an earlier version
    auto salt = hexDecode(parts[2]);
    auto digest = hexDecode(parts[3]);
    int iterations = std::atoi(parts[1].c_str());
    if (!salt || !digest || iterations <= 0 || digest->size() != 32)
        return false;
    auto drawn = derive(pattern, std::vector<unsigned char>(salt->begin(), salt->end()), iterations);
    return CRYPTO_memcmp(drawn.data(), digest->data(), drawn.size()) == 0;
}

double now()
{
    return JV_TimestampSEC();
}

} // namespace

std::size_t JVGesturePasswdService::nodeCount(std::string_view pattern)
{
    if (pattern.empty())
        return 0;
    std::set<int> nodes;
    std::size_t count = 0;
    for (const auto& part : split(std::string(pattern), ',')) {
        if (part.empty() || part.size() > 2 || !std::all_of(part.begin(), part.end(), ::isdigit))
            return 0;
        if (!nodes.insert(std::atoi(part.c_str())).second)
            return 0;
        ++count;
    }
    return count;
}

bool JVGesturePasswdService::hasGesturePasswd()
{
    return !stored().empty();
}

bool JVGesturePasswdService::setGesturePasswd(std::string_view pattern)
{
    if (nodeCount(pattern) < kMinimumNodes)
        return false;
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return false;
    auto digest = derive(pattern, salt, kIterations);
    std::string record = std::string(kScheme) + "$" + std::to_string(kIterations) + "$"
        + hexEncode(Bytes(salt.begin(), salt.end())) + "$" + hexEncode(Bytes(digest.begin(), digest.end()));
    JVSLKVOperator::removeValueForKeys({ userKey(kFailuresKey), userKey(kWaitUntilKey) });
    return JVSLKVOperator::setStringValue_forKey(Value(record), userKey(kPasswdKey));
}

void JVGesturePasswdService::removeGesturePasswd()
{
    JVSLKVOperator::removeValueForKey(userKey(kPasswdKey));
}

double JVGesturePasswdService::remainingWait()
{
    double until = JVSLKVOperator::doubleValueForKey(userKey(kWaitUntilKey)).doubleValue();
    return std::max(0.0, until - now());
}

int JVGesturePasswdService::failedAttempts()
{
    return static_cast<int>(JVSLKVOperator::intValueForKey(userKey(kFailuresKey)).intValue());
}

JVGesturePasswdService::Verdict JVGesturePasswdService::verifyGesturePasswd(std::string_view pattern)
{
    std::string record = stored();
    if (record.empty())
        return Verdict::NoPattern;
    if (remainingWait() > 0)
        return Verdict::Waiting;
    auto right = matches(record, pattern);
    if (right.value_or(false)) {
        JVSLKVOperator::removeValueForKeys({ userKey(kFailuresKey), userKey(kWaitUntilKey) });
        if (record.find('$') == std::string::npos)
            setGesturePasswd(pattern);
        return Verdict::Right;
    }
    int failures = failedAttempts() + 1;
    JVSLKVOperator::setNumberValue(Value(failures), userKey(kFailuresKey));
    if (failures >= kFreeAttempts) {
        double wait = std::min(kLongestWait, kFirstWait * std::pow(2.0, failures - kFreeAttempts));
        JVSLKVOperator::setNumberValue(Value(now() + wait), userKey(kWaitUntilKey));
    }
    return Verdict::Wrong;
}

void JVGesturePasswdService::gesturePasswdIsEnable(bool enable)
{
    JVSLKVOperator::setStringValue_forKey(Value(enable ? "1" : "0"), userKey(kEnableKey));
}

bool JVGesturePasswdService::enableGesturePasswd()
{
    return JVSLKVOperator::textIntValue(JVSLKVOperator::stringValueForKey(userKey(kEnableKey)).stringValue()) != 0;
}
