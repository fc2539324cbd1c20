// The cloud's HTTPS replies: the envelope check and decryption take any
// body and end the call in exactly one handler. The first byte chooses the
// road: the rest is the body of a reply to a plain request (0), to an
// encrypted request (1), or the inner text of a reply to an encrypted
// request that the harness seals correctly (2), so the fuzzer reaches what
// lies behind the sign check.

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

Value sealed(const JarvoRequest& request, std::string_view inner)
{
    std::string key = JVCoreHttpsSign::dataKey(request.ecode(), request.requestId());
    auto cipher = jvsdk_aes128EncryptWithKeyData(bytesFromString(inner), bytesFromString(key));
    if (!cipher)
        return {};
    std::string result = jvsdk_stringWithBase64Encode(*cipher);
    std::string sign = jvsdk_md5String("result=" + result + "||t=1||" + key);
    return Value::dict({ { "result", result }, { "t", 1 }, { "sign", sign } });
}

} // namespace

int cloudReply(const std::uint8_t* data, std::size_t size)
{
    // One plain and one encrypted request, built once: building asks the
    // HTTP-DNS service for an address, which is no part of the reply check.
    struct Requests {
        std::shared_ptr<JarvoRequest> plain;
        std::shared_ptr<JarvoRequest> encrypted;
    };
    static const Requests requests = [] {
        JarvoSmartCore::setAppKey_imageData("k", "s", JVCoreSecurityImage::makeImage("k", Bytes(32, 1)));
        JVEnvConfig::sharedInstance()->setAppKey("k");
        JVEnvConfig::sharedInstance()->setSecretKey("s");
        Requests made;
        for (bool plain : { true, false }) {
            auto request = JarvoRequest::requestWithApiName("jarvo.m.fuzz", "1.0");
            request->setPostParams(Value::dict({ { "a", 1 } }));
            request->setPostEncrypt(plain);
            (void)request->build();
            (plain ? made.plain : made.encrypted) = request;
        }
        return made;
    }();
    if (size == 0)
        return 0;

    int road = data[0] % 3;
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto& request = road == 0 ? requests.plain : requests.encrypted;

    Value reply;
    if (road == 2) {
        reply = sealed(*request, body);
    } else {
        auto parsed = Value::fromJSON(body);
        if (!parsed)
            return 0;
        reply = std::move(*parsed);
    }

    int calls = 0;
    auto api = JarvoApi::create();
    api->setRequest(request, [&calls](const Value&) { ++calls; }, [&calls](const NSError&) { ++calls; });
    api->handleSuccess(request, reply);
    // A second reply for the same call is never delivered.
    api->handleSuccess(request, reply);
    JV_FUZZ_CHECK(calls == 1);
    return 0;
}

} // namespace jvfuzz
