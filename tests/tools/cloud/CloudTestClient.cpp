/*
 * Plays the app's side of the cloud's protocol: it builds a call, signs and if asked encrypts it,
 * posts it over HTTPS and opens the sealed reply. A request from make holds everything the later
 * steps need, and callers may alter it before encode computes the signature and body from it. send
 * passes a body through raw, which waits on the run loop; sendFromAnyThread encodes for itself and
 * uses a blocking client of its own. Both end in opened, which needs the same request again,
 * because the reply's key derives from it. The session given to setSession affects requests made
 * afterwards.
 */
#include "tests/tools/cloud/CloudTestClient.h"

#include <cmath>
#include <map>

#include <httplib.h>
#include <openssl/pem.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSUUID.h"
#include "tools/cloud/CloudCrypto.h"

// Works on bytes, so one character outside ASCII becomes several escapes: "é" in UTF-8 gives
// "%C3%A9". A space becomes "%20" and not "+", and characters missing from the list, such as "@",
// stay as they are.
std::string cloudTestEncode(const std::string& text)
{
    static const std::string reserved = "!#$%&'()*+,/:;=?[] ";
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Must be unsigned: as a signed char a byte from 0x80 up would be negative, fail the
    // comparison and index outside the digits.
    for (unsigned char c : text) {
        if (c >= 0x80 || reserved.find(char(c)) != std::string::npos) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// The later initialisers read m_app and not app, whose contents have been moved away. Members are
// initialised in the order the class declares them, so m_app has to be declared before those that
// use it.
CloudTestClient::CloudTestClient(LocalCloud& cloud, CloudApp app)
    : m_cloud(cloud)
    , m_app(std::move(app))
    , m_appKeyMaterial(CloudCrypto::appKeyMaterial(m_app.appSecret, m_app.imageSecret, m_app.appKey, m_app.bundleId))
    , m_clientId(m_app.appKey)
{
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setTimeoutIntervalForRequest(15);
    // The local cloud's certificate comes from its own authority, and its host names lead to local
    // addresses. Without these two settings the client would neither accept the certificate nor
    // reach the cloud by name.
    config.setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
    config.setHostAddressOverrides(cloud.hostAddressOverrides());
    m_session = NSURLSession::sessionWithConfiguration(config);
}

void CloudTestClient::setSession(std::string sid, std::string ecode)
{
    m_sid = std::move(sid);
    m_ecode = std::move(ecode);
}

CloudTestRequest CloudTestClient::make(const std::string& api, const std::string& version, Value params) const
{
    CloudTestRequest request;
    request.params = std::move(params);
    // The ecode is copied into the request, so a setSession between sending and opening does not
    // change the key its reply is opened with.
    request.ecode = m_ecode;
    // The et given here is only a start: sign and encode each replace it to match the request's
    // encrypted flag. The requestId is new for each request and is part of the data key.
    request.common = Value::dict({
        { "a", api },
        { "v", version },
        { "lang", "en" },
        { "ttid", "sdk_appstore@" + m_app.appKey },
        { "appVersion", "1.0.0" },
        { "sdkVersion", "3.16.5-rc.1" },
        { "channel", "oem" },
        { "lat", "0" },
        { "lon", "0" },
        { "requestId", NSUUID().UUIDString() },
        { "et", "0.0.2" },
        { "clientId", m_clientId },
        { "deviceId", "test-device" },
        { "bundleId", m_app.bundleId },
        { "os", "IOS" },
        { "osSystem", "12" },
        { "platform", "Linux test" },
        { "timeZoneId", "Europe/Berlin" },
        { "time", std::to_string(std::int64_t(std::floor(Clock::current().wallNow()))) },
    });
    if (!m_sid.empty())
        request.common.set("sid", m_sid);
    return request;
}

std::string CloudTestClient::dataKey(const CloudTestRequest& request) const
{
    return CloudCrypto::dataKey(m_appKeyMaterial, request.ecode, request.common["requestId"].stringValue());
}

// Encryption is decided first, so an encrypted request to /log.json gets the ordinary cipher; only
// an unencrypted one is sealed as log data. If the encryption fails, the result is an empty text.
std::string CloudTestClient::postData(const CloudTestRequest& request) const
{
    if (request.params.isEmpty())
        return {};
    std::string json = request.params.toJSON();
    if (request.encrypted) {
        auto cipher = CloudCrypto::aes128EcbEncrypt(bytesFromString(json), dataKey(request));
        return base64Encode(cipher.value_or(Bytes()));
    }
    if (request.path == "/log.json")
        return CloudCrypto::sealLogData(m_appKeyMaterial, request.common["requestId"].stringValue(), bytesFromString(json));
    return json;
}

std::string CloudTestClient::sign(const CloudTestRequest& request) const
{
    std::string payload;
    // An unencrypted log call is signed over its plain JSON, although postData sends the sealed
    // form. Every other call is signed over exactly what it sends.
    if (!request.params.isEmpty())
        payload = !request.encrypted && request.path == "/log.json" ? request.params.toJSON() : postData(request);
    // Works on a copy, and must set the same et as encode does, or the signature would cover a
    // field that differs from the one sent.
    Value common = request.common;
    common.set("et", request.encrypted ? "0.0.2" : "0.0.1");
    return CloudCrypto::requestSignature(m_appKeyMaterial, request.ecode, common, payload);
}

std::string CloudTestClient::encode(const CloudTestRequest& request) const
{
    Value all = request.common;
    all.set("et", request.encrypted ? "0.0.2" : "0.0.1");
    all.set("sign", sign(request));
    if (!request.params.isEmpty())
        all.set("postData", postData(request));
    std::string body;
    // Each pair ends in "&", the last one too, as in "a=1&v=2&".
    for (const auto& [key, value] : all.dictionaryValue())
        body += cloudTestEncode(key) + "=" + cloudTestEncode(value.stringValue()) + "&";
    return body;
}

CloudTestReply CloudTestClient::raw(const std::string& method, const std::string& url, const std::string& body,
    const HTTPHeaderFields& headers) const
{
    auto urlRequest = NSMutableURLRequest::requestWithURL(url);
    urlRequest->setHTTPMethod(method);
    for (const auto& [name, value] : headers)
        urlRequest->setValue(value, name);
    // POST and PUT carry a body even when it is empty; for other methods an empty text means no
    // body.
    if (!body.empty() || method == "POST" || method == "PUT")
        urlRequest->setHTTPBody(bytesFromString(body));

    bool done = false;
    CloudTestReply reply;
    // The callback writes to locals by reference, so this function has to stay until it has run.
    // The wait of 30 seconds is longer than the session's 15 for a request, which lets a silent
    // server show up as the session's error first.
    m_session
        ->dataTaskWithRequest_completionHandler(urlRequest,
            [&](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                reply.error = error;
                if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response))
                    reply.status = int(http->statusCode());
                reply.body = stringFromBytes(data);
                done = true;
            })
        ->resume();
    NSRunLoop::runUntil([&] { return done; }, 30);
    // A body that is not JSON gives a nil value. The envelope starts as the plain answer, and
    // opened replaces it if the reply turns out to be sealed.
    reply.json = Value::fromJSON(reply.body).value_or(Value());
    reply.envelope = reply.json;
    return reply;
}

CloudTestReply CloudTestClient::send(const CloudTestRequest& request, const std::string& body) const
{
    return opened(request, raw("POST", m_cloud.url(request.path), body,
        HTTPHeaderFields { { "Content-Type", "application/x-www-form-urlencoded" } }));
}

// Uses neither the shared session nor a run loop, and builds a client for each call, so several
// threads can send at once.
CloudTestReply CloudTestClient::sendFromAnyThread(const CloudTestRequest& request) const
{
    httplib::SSLClient http(m_cloud.apiHost(), m_cloud.port());
    std::map<std::string, std::string> addresses;
    for (const auto& [host, address] : m_cloud.hostAddressOverrides())
        addresses[host] = address;
    http.set_hostname_addr_map(addresses);
    http.enable_server_certificate_verification(true);
    const std::string& pem = m_cloud.caCertificatePem();
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    X509_STORE* store = X509_STORE_new();
    // The store takes its own reference to the certificate, so the one held here is released right
    // after.
    X509_STORE_add_cert(store, ca);
    X509_free(ca);
    // The client takes over the store, which is why it is not freed here.
    http.set_ca_cert_store(store);
    http.set_read_timeout(60);
    CloudTestReply reply;
    auto answer = http.Post(request.path, encode(request), "application/x-www-form-urlencoded");
    if (!answer) {
        reply.error = NSError("CloudTestClient", 1, httplib::to_string(answer.error()));
        return reply;
    }
    reply.status = answer->status;
    reply.body = answer->body;
    reply.json = Value::fromJSON(reply.body).value_or(Value());
    reply.envelope = reply.json;
    return opened(request, std::move(reply));
}

CloudTestReply CloudTestClient::opened(const CloudTestRequest& request, CloudTestReply reply) const
{
    // An answer without a signature is not sealed and goes back as it came, its envelope still the
    // plain JSON.
    const Value& sign = reply.json["sign"];
    if (!sign.isString() || sign.stringValue().empty())
        return reply;
    reply.sealed = true;
    std::string key = dataKey(request);
    std::string result = reply.json["result"].stringValue();
    std::int64_t t = std::int64_t(reply.json["t"].doubleValue());
    // The signature covers the result as sent, still in Base64, together with t, so it is checked
    // before anything is decoded.
    reply.signValid = CloudCrypto::replySignature(result, t, key) == sign.stringValue();
    // Cleared before the check, so a bad signature, bad Base64 or a failed decryption leaves a nil
    // envelope and not the outer JSON, which a test could take for an opened answer.
    reply.envelope = Value();
    if (!reply.signValid)
        return reply;
    auto cipher = base64Decode(result);
    auto plain = cipher ? CloudCrypto::aes128EcbDecrypt(*cipher, key) : std::nullopt;
    if (plain)
        reply.envelope = Value::fromJSON(stringFromBytes(*plain)).value_or(Value());
    return reply;
}
