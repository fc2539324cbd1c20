// Requests signed per second, and signed round trips per second on loopback.
//
// The request form follows docs/protocols.md: nineteen common parameters,
// the sign, the data key and the AES "postData". The round trip sends it to
// a loopback HTTPS server that checks the sign, opens "postData" and answers
// with a sealed, signed reply, which the client checks and opens.
#include <benchmark/benchmark.h>

#include <atomic>

#include "bench/BenchWorkCheck.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"

namespace {

using namespace testsupport;

// Plays both ends of a signed API exchange in one process. buildForm seals the parameters and
// signs the fields, answer repeats the signature over what arrived and seals a reply, and
// checkReply verifies and opens that reply. Both ends derive the data key from kEcode and the
// request id, so these constants and the id must agree on both sides or the checks fail. One
// benchmark times buildForm alone, the other the whole loop over HTTPS.
constexpr const char* kAppKey = "benchappkey";
constexpr const char* kSecret = "benchsecret";
constexpr const char* kEcode = "bench-ecode-0001";

// Percent-encodes one form key or value. Escaping "&", "=" and "%" is what lets answer split the
// body on the first two and decode the rest without ambiguity; base64 text, which may hold "+",
// "/" and "=", depends on it too.
std::string encode(std::string_view text)
{
    static constexpr std::string_view reserved = "!#$%&'()*+,/:;=?[] ";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // A plain char may be signed, so a byte from 0x80 up could turn negative and give a wrong
        // table index below. As unsigned, "/" (0x2F) becomes hex[2] and hex[15], giving "%2F".
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || reserved.find(c) != std::string_view::npos) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses encode. A "+" is kept as it is, not read as a space, because encode writes a space as
// "%20" and a plus as "%2B".
std::string decode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 1) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Steps over the two hex digits; the loop's own increment passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void setUpCore()
{
    // The static initialiser runs the setup once per process. Both benchmarks call this function,
    // so either one can be run alone through a filter.
    static bool done = [] {
        JarvoSmartCore::setBundleId("com.kalvor.smart");
        JarvoSmartCore::setAppKey_imageData(kAppKey, kSecret, JVCoreSecurityImage::makeImage(kAppKey, Bytes(32, 9)));
        return true;
    }();
    (void)done;
}

// One request's form body, built and signed the way the SDK builds it.
std::string buildForm(int n, std::string& requestId)
{
    // The long literal widens the sum beyond int and keeps the last group at twelve digits: n = 5
    // ends in "100000000005". The id is also handed back to the caller, who needs it to derive the
    // key for the reply.
    requestId = "5C1E0B7A-6C1D-4E43-9A53-" + std::to_string(100000000000 + n);
    Value common = Value::dict({ { "a", "jarvo.m.location.list" }, { "v", "2.0" }, { "lang", "en" },
        { "ttid", std::string("sdk_appstore@") + kAppKey }, { "appVersion", "3.2.0" }, { "sdkVersion", "3.16.5-rc.1" },
        { "channel", "oem" }, { "lat", 31.2304 }, { "lon", 121.4737 }, { "requestId", requestId }, { "et", "0.0.2" },
        { "clientId", kAppKey }, { "deviceId", "C0FFEE00-1111-2222-3333-444455556666" },
        { "bundleId", "com.kalvor.smart" }, { "os", "IOS" }, { "osSystem", "17.2" }, { "platform", "iPhone 15" },
        { "timeZoneId", "Asia/Shanghai" }, { "sid", "bench-session-id" }, { "time", "1700000000" } });
    Value params = Value::dict({ { "gid", 1234567 }, { "name", "Living room" }, { "n", n } });
    // The key depends on the request id, so each request is sealed with its own key.
    std::string key = JVCoreHttpsSign::dataKey(kEcode, requestId);
    std::string postData = jvsdk_stringWithBase64Encode(
        jvsdk_aes128EncryptWithKeyData(bytesFromString(params.toJSON()), bytesFromString(key)).value());
    // The signature is taken over the sealed text, passed separately, while common holds neither
    // "sign" nor "postData". Those two are added only afterwards; changing this order changes what
    // is signed.
    common.set("sign", JVCoreHttpsSign::sign(kAppKey, kSecret, kEcode, common, Value(postData)));
    common.set("postData", postData);
    std::string form;
    // Numbers such as "lat" go through textForm before escaping. Each pair ends in "&", the last
    // one included, which the parser in answer accepts.
    for (const auto& [k, v] : common.dictionaryValue())
        form += encode(k) + "=" + encode(JVCoreHttpsSign::textForm(v)) + "&";
    return form;
}

void BM_BuildAndSignRequest(benchmark::State& state)
{
    setUpCore();
    // Runs on across iterations, so each pass signs a new id and new parameters rather than
    // repeating one input.
    int n = 0;
    std::string requestId;
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = buildForm(n++, requestId);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, done, "results");
}
BENCHMARK(BM_BuildAndSignRequest);

// The cloud's side: check the sign, open postData, seal the reply.
HttpTestResponse answer(const HttpTestRequest& request)
{
    Value common(Value::Dictionary {});
    std::size_t at = 0;
    while (at < request.body.size()) {
        std::size_t end = request.body.find('&', at);
        std::string piece = request.body.substr(at, end - at);
        // The first "=" is the separator, since encode escapes any other "=" in the key or the
        // value.
        std::size_t eq = piece.find('=');
        common.set(decode(piece.substr(0, eq)), decode(piece.substr(eq + 1)));
        // With "a=1&" the separator is at 3, so the next start is 4, the body's length, and the
        // loop ends. Without a trailing "&" the search gives npos, and the start is set to the
        // length directly.
        at = end == std::string::npos ? request.body.size() : end + 1;
    }
    std::string postData = common["postData"].stringValue();
    // The fields are now all text and include "sign" and "postData", which were absent when the
    // client signed. A match therefore relies on sign giving the same result in both situations.
    std::string expected = JVCoreHttpsSign::sign(kAppKey, kSecret, kEcode, common, Value(postData));
    if (!JVCoreCrypto::constantTimeEquals(std::string_view(expected), common["sign"].stringValue()))
        return HttpTestResponse::text(200, R"({"success":false,"errorCode":"SING_VALIDATE_FALED"})");
    std::string key = JVCoreHttpsSign::dataKey(kEcode, common["requestId"].stringValue());
    auto params = jvsdk_aes128DecryptWithKeyData(jvsdk_dataWithBase64Decode(postData).value(), bytesFromString(key));
    Value inner = Value::dict({ { "success", true }, { "result", Value::fromJSON(stringFromBytes(*params)).value() } });
    std::string result = jvsdk_stringWithBase64Encode(
        jvsdk_aes128EncryptWithKeyData(bytesFromString(inner.toJSON()), bytesFromString(key)).value());
    // Signed here as text and sent below as a number with the same digits; checkReply turns the
    // number back into text to rebuild the signed string.
    std::string t = "1700000000123";
    std::string sign = jvsdk_md5String("result=" + result + "||t=" + t + "||" + key);
    return HttpTestResponse::text(200,
        Value::dict({ { "success", true }, { "result", result }, { "t", 1700000000123LL }, { "sign", sign } }).toJSON());
}

// The authority is declared before the server because members are initialised in that order and
// the server's certificate is issued from it.
struct Loopback {
    TestCertificateAuthority ca;
    HttpsTestServer server { ca.issueServerIdentity({ "127.0.0.1" }) };

    Loopback()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        server.route("/api.json", answer);
    }
};

// Created on first use and kept for the process, so the runs with different batch sizes share one
// server and one authority. The calling thread becomes the main run loop's thread at that point.
Loopback& loopback()
{
    static Loopback shared;
    return shared;
}

// The client's check of a reply: sign, then open.
bool checkReply(const Bytes& body, const std::string& requestId)
{
    auto reply = Value::fromJSON(stringFromBytes(body));
    if (!reply)
        return false;
    // The reply does not have to carry the id: the client derives the key from the one it sent, so
    // a reply sealed for another request does not pass.
    std::string key = JVCoreHttpsSign::dataKey(kEcode, requestId);
    std::string expected = jvsdk_md5String("result=" + (*reply)["result"].stringValue() + "||t="
        + std::to_string((*reply)["t"].intValue()) + "||" + key);
    if (expected != (*reply)["sign"].stringValue())
        return false;
    auto plain = jvsdk_aes128DecryptWithKeyData(jvsdk_dataWithBase64Decode((*reply)["result"].stringValue()).value(),
        bytesFromString(key));
    return plain && Value::fromJSON(stringFromBytes(*plain)).has_value();
}

void BM_SignedRoundTrip(benchmark::State& state)
{
    setUpCore();
    const int batch = int(state.range(0));
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    // The server's certificate comes from the benchmark's own authority, which the session must be
    // told to accept before any request is made.
    config.setAdditionalTrustedCertificatesPEM(loopback().ca.certificatePem());
    auto session = NSURLSession::sessionWithConfiguration(config);
    int n = 0;
    for (auto _ : state) {
        std::atomic<int> done { 0 };
        std::atomic<int> failed { 0 };
        for (int i = 0; i < batch; ++i) {
            // Shared ownership, because the completion handler runs after this loop pass has ended
            // and still needs the id that buildForm fills in below.
            auto requestId = std::make_shared<std::string>();
            auto request = NSMutableURLRequest::requestWithURL(loopback().server.url("/api.json"));
            request->setHTTPMethod("POST");
            request->setHTTPBody(bytesFromString(buildForm(n++, *requestId)));
            session->dataTaskWithRequest_completionHandler(request,
                [&, requestId](const Bytes& data, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    if (error || !checkReply(data, *requestId))
                        failed++;
                    // Counted after the failure, so once done reaches the batch size, failed
                    // already holds the final number.
                    done++;
                })->resume();
        }
        if (!NSRunLoop::runUntil([&] { return done.load() == batch; }, 60) || failed.load() != 0) {
            state.SkipWithError("a round trip failed");
            break;
        }
    }
    // One iteration is a whole batch: 100 iterations of 16 count as 1,600 round trips.
    state.SetItemsProcessed(state.iterations() * batch);
}
// Measures one request at a time and 16 in flight. Real time is used because much of a round trip
// is spent waiting, which the thread's CPU time would not show.
BENCHMARK(BM_SignedRoundTrip)->Arg(1)->Arg(16)->UseRealTime();

} // namespace
