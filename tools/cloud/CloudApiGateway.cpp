#include "tools/cloud/CloudApiGateway.h"

#include <cmath>
#include <exception>

#include "platform/foundation/Base64.h"
#include "tools/cloud/CloudApiRegistry.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudFaultPlan.h"
#include "tools/cloud/CloudFormBody.h"
#include "tools/cloud/CloudReceivedLog.h"
#include "tools/cloud/CloudReplayGuard.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTexts.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kBatchApi = "jarvo.m.api.batch.invoke";
// A content type the HTTP library never compresses (see answer()).
constexpr const char* kUncompressedJson = "application/json; charset=utf-8";
constexpr const char* kBatchVersion = "1.0";
constexpr const char* kEncryptedMode = "0.0.2";
constexpr const char* kPlainMode = "0.0.1";

std::int64_t milliseconds(double now)
{
    return std::int64_t(std::floor(now * 1000));
}

// The decrypted text of "postData" or a batch entry's "params" as an object.
std::optional<Value> decryptObject(std::string_view base64Text, std::string_view dataKey)
{
    auto cipher = base64Decode(base64Text);
    if (!cipher)
        return std::nullopt;
    auto plain = CloudCrypto::aes128EcbDecrypt(*cipher, dataKey);
    if (!plain)
        return std::nullopt;
    auto value = Value::fromJSON(stringFromBytes(*plain));
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value;
}

CloudReply faultReply(const CloudFault& fault)
{
    if (fault.kind == CloudFault::Kind::OverrideResult)
        return CloudReply::ok(fault.result);
    CloudReply reply = CloudReply::error(fault.errorCode, fault.errorMessage);
    reply.timestamp = fault.timestamp;
    return reply;
}

// The cloud's own failures read in the caller's language; a fault a test
// planted keeps the words the test gave it.
CloudReply inCallersLanguage(CloudReply reply, const Value& common)
{
    return CloudTexts::localized(std::move(reply), common["lang"].stringValue());
}

std::optional<Value> parseObject(std::string_view text)
{
    auto value = Value::fromJSON(text);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value;
}

} // namespace

struct CloudApiGateway::Call {
    const CloudHttpRequest& request;
    CloudReceivedCall record;
    Value params;
    std::string apiName;
    bool encrypted { false };
    bool logPath { false };
    std::optional<CloudApp> app;
    Bytes appKeyMaterial;
    std::optional<CloudSession> session;
    std::string ecode;
    std::string requestId;
    std::string dataKey;
    Value business { Value::Dictionary {} };
    double now { 0 };
    std::vector<CloudReceivedCall> entryRecords;
    // The pair was admitted by the replay guard: its reply is remembered.
    bool admitted { false };
    std::string sign;
    // A repeat of an answered request: its earlier reply, sent again.
    std::optional<std::string> repeatedReply;
    // A kept write admitted as new: its reply is kept under this key.
    std::string keptWrite;
    bool speech { false };
};

CloudApiGateway::CloudApiGateway(LocalCloud& cloud, CloudApiRegistry& registry, CloudFaultPlan& faults,
    CloudReplayGuard& replays, CloudReceivedLog& log)
    : m_cloud(cloud)
    , m_registry(registry)
    , m_faults(faults)
    , m_replays(replays)
    , m_log(log)
{
}

CloudHttpReply CloudApiGateway::handle(const CloudHttpRequest& request)
{
    Call call { request, {} };
    call.now = m_cloud.now();
    call.logPath = request.path == "/log.json";
    call.record.method = request.method;
    call.record.path = request.path;
    call.record.hostHeader = request.hostHeader;
    call.record.serverName = request.serverName;
    call.record.tlsResumed = request.tlsResumed;
    call.record.tlsGroup = request.tlsGroup;
    call.record.tlsOfferedGroups = request.tlsOfferedGroups;
    call.record.localAddress = request.localAddress;
    call.record.contentType = request.contentType;
    call.record.body = request.body;

    // A speech request carries its parameters in the query and its audio
    // as the body (docs/protocols.md, section 14.7).
    std::size_t question = request.target.find('?');
    std::string_view query = question == std::string::npos ? std::string_view() : std::string_view(request.target).substr(question + 1);
    call.speech = query.starts_with("a=") || query.find("&a=") != std::string_view::npos;
    std::optional<Value> parsed;
    if (auto form = CloudFormBody::parse(call.speech ? query : std::string_view(request.body)))
        parsed = *form;
    if (parsed) {
        call.params = *parsed;
        call.apiName = call.params["a"].stringValue();
        call.record.common = call.params;
        call.record.apiName = call.apiName;
        call.record.version = call.params["v"].stringValue();
    }

    auto takeFault = [&](std::initializer_list<CloudFault::Kind> kinds) {
        auto fault = call.apiName.empty() ? std::nullopt : m_faults.take(call.apiName, request.localAddress, kinds);
        return fault ? fault : m_faults.take(request.path, request.localAddress, kinds);
    };
    if (takeFault({ CloudFault::Kind::Hold }))
        m_faults.hold();
    if (auto fault = takeFault({ CloudFault::Kind::HttpStatus, CloudFault::Kind::DropConnection, CloudFault::Kind::ArrayReply })) {
        CloudHttpReply reply;
        if (fault->kind == CloudFault::Kind::HttpStatus) {
            call.record.outcome = "fault:http";
            reply = CloudHttpReply::text(fault->status, fault->body);
        } else if (fault->kind == CloudFault::Kind::DropConnection) {
            call.record.outcome = "fault:drop";
            reply = CloudHttpReply::dropped();
        } else {
            call.record.outcome = "fault:array";
            reply = CloudHttpReply::json(R"([{"success":true,"result":{}}])");
        }
        m_log.add(std::move(call.record));
        return reply;
    }

    if (request.method != "POST") {
        call.record.outcome = "method";
        m_log.add(std::move(call.record));
        return CloudHttpReply::text(405, "method not allowed");
    }

    CloudReply reply = parsed ? inCallersLanguage(check(call), call.params)
                              : CloudReply::error("PARAM_ERROR", "the parameters are not a form");
    if (call.repeatedReply) {
        call.record.outcome = "repeat";
        m_log.add(std::move(call.record));
        auto http = CloudHttpReply::json(std::move(*call.repeatedReply));
        http.contentType = kUncompressedJson;
        return http;
    }
    if (reply.success)
        reply = dispatch(call);
    return answer(call, reply);
}

CloudReply CloudApiGateway::check(Call& call)
{
    const Value& p = call.params;
    std::string et = p["et"].stringValue();
    if (et != kEncryptedMode && et != kPlainMode)
        return CloudReply::error("PARAM_ERROR", "unknown et");
    call.encrypted = et == kEncryptedMode;
    call.record.encrypted = call.encrypted;
    if (call.apiName.empty())
        return CloudReply::error("PARAM_ERROR", "no API name");

    call.app = m_cloud.store().app(p["clientId"].stringValue());
    if (!call.app)
        return CloudReply::error("ILLEGAL_CLIENT_ID", "unknown client id");
    call.appKeyMaterial = CloudCrypto::appKeyMaterial(call.app->appSecret, call.app->imageSecret, call.app->appKey,
        call.app->bundleId);
    call.requestId = p["requestId"].stringValue();

    std::optional<CloudReply> sessionError;
    if (p.contains("sid")) {
        auto session = m_cloud.store().session(p["sid"].stringValue());
        if (!session) {
            sessionError = CloudReply::error("USER_SESSION_INVALID", "the session is not valid");
        } else {
            call.ecode = session->ecode;
            if (session->revoked) {
                sessionError = CloudReply::error("USER_SESSION_LOSS", "the session has ended");
                if (auto reason = m_cloud.sessionEndReason(session->sid))
                    sessionError->extra = Value::dict({ { "from", *reason } });
            }
            else
                call.session = session;
        }
    }
    call.dataKey = CloudCrypto::dataKey(call.appKeyMaterial, call.ecode, call.requestId);
    if (sessionError)
        return *sessionError;

    std::string postData = p["postData"].stringValue();
    bool hasPostData = p.contains("postData");
    std::string payload = postData;
    std::optional<Value> business;
    if (hasPostData && !call.encrypted && call.logPath) {
        auto plain = CloudCrypto::openLogData(call.appKeyMaterial, call.requestId, postData);
        if (!plain)
            return CloudReply::error("DECRYPT_FAILED", "the log data does not open");
        payload = stringFromBytes(*plain);
    }

    std::string expected = CloudCrypto::requestSignature(call.appKeyMaterial, call.ecode, p, payload);
    std::string sign = p["sign"].stringValue();
    call.record.signatureValid = CloudCrypto::equalConstantTime(expected, sign);
    if (!call.record.signatureValid)
        return CloudReply::error("SING_VALIDATE_FALED", "the signature does not match");

    double time = p["time"].doubleValue();
    call.record.timeValid = std::fabs(time - call.now) <= LocalCloud::kTimeTolerance;
    if (!call.record.timeValid)
        return CloudReply::error("TIME_VALIDATE_FAILED", "the request time is out of range");

    auto seen = m_replays.admit(call.requestId, sign, call.now);
    if (seen.kind == CloudReplayGuard::Kind::Answered) {
        call.repeatedReply = std::move(seen.reply);
        return CloudReply::error("REQUEST_REPLAYED", "the request was already received");
    }
    if (seen.kind == CloudReplayGuard::Kind::Pending)
        return CloudReply::error("REQUEST_REPLAYED", "the request is being answered");
    call.admitted = true;
    call.sign = sign;

    if (hasPostData) {
        business = call.encrypted ? decryptObject(postData, call.dataKey) : parseObject(payload);
        if (!business)
            return CloudReply::error("DECRYPT_FAILED", "postData does not decrypt to an object");
        call.business = *business;
        call.record.params = call.business;
    } else {
        call.record.params = Value(Value::Dictionary {});
    }
    if (call.session && CloudKeptWrites::keeps(call.apiName)) {
        std::string key = CloudKeptWrites::keyOf(call.session->sid, call.apiName, call.requestId);
        auto seen = m_keptWrites.admit(key, call.now);
        if (seen.kind == CloudKeptWrites::Kind::Answered) {
            call.repeatedReply = std::move(seen.reply);
            return CloudReply::error("REQUEST_REPLAYED", "the write was already carried out");
        }
        if (seen.kind == CloudKeptWrites::Kind::Pending)
            return CloudReply::error("REQUEST_REPLAYED", "the write is being carried out");
        call.keptWrite = std::move(key);
    }
    return CloudReply::ok();
}

CloudReply CloudApiGateway::dispatch(Call& call)
{
    std::string version = call.params["v"].stringValue();
    if (call.apiName != kBatchApi)
        return runApi(call, call.apiName, version, call.business, call.params);
    // The batch call has one version, like every other call.
    if (version != kBatchVersion)
        return inCallersLanguage(CloudReply::error("API_NOT_FOUND", "no API " + call.apiName + " " + version), call.params);
    if (auto fault = m_faults.take(call.apiName, call.request.localAddress,
            { CloudFault::Kind::ServerError, CloudFault::Kind::OverrideResult }))
        return faultReply(*fault);
    return runBatch(call);
}

CloudReply CloudApiGateway::runApi(Call& call, const std::string& apiName, const std::string& version,
    const Value& params, const Value& common)
{
    if (auto fault = m_faults.take(apiName, call.request.localAddress,
            { CloudFault::Kind::ServerError, CloudFault::Kind::OverrideResult }))
        return faultReply(*fault);
    return inCallersLanguage(runHandler(call, apiName, version, params, common), common);
}

CloudReply CloudApiGateway::runHandler(Call& call, const std::string& apiName, const std::string& version,
    const Value& params, const Value& common)
{
    auto entry = m_registry.find(apiName, version);
    if (!entry || !entry->handler)
        return CloudReply::error("API_NOT_FOUND", "no API " + apiName + " " + version);
    if (entry->needsSession && !call.session)
        return CloudReply::error("USER_SESSION_LOSS", "this API needs a session");
    CloudCallContext context { m_cloud, *call.app, call.session, apiName, version, common, params, call.now };
    if (call.speech)
        context.body = bytesFromString(call.request.body);
    try {
        return entry->handler(context);
    } catch (const std::exception& e) {
        return CloudReply::error("SYSTEM_ERROR", e.what());
    }
}

CloudReply CloudApiGateway::runBatch(Call& call)
{
    const Value& apis = call.business["apis"];
    if (!apis.isArray())
        return inCallersLanguage(CloudReply::error("PARAM_ERROR", "apis is not a list"), call.params);
    Value::Array elements;
    for (const Value& entry : apis.arrayValue()) {
        CloudReceivedCall record = call.record;
        record.body.clear();
        record.batchEntry = true;
        record.common = entry;
        record.apiName = entry["a"].stringValue();
        record.version = entry["v"].stringValue();
        record.params = Value();

        CloudReply reply;
        std::optional<Value> params = Value(Value::Dictionary {});
        if (!entry.isDictionary()) {
            params.reset();
            reply = inCallersLanguage(CloudReply::error("PARAM_ERROR", "an entry is not an object"), call.params);
        } else if (entry.contains("params")) {
            const Value& raw = entry["params"];
            if (call.encrypted) {
                std::string key = CloudCrypto::dataKey(call.appKeyMaterial, call.ecode, entry["requestId"].stringValue());
                params = raw.isString() ? decryptObject(*raw.asString(), key) : std::nullopt;
            } else {
                params = raw.isDictionary() ? std::optional<Value>(raw) : std::nullopt;
            }
            if (!params)
                reply = inCallersLanguage(
                    CloudReply::error("DECRYPT_FAILED", "the entry's params do not decrypt to an object"), call.params);
        }
        if (params) {
            record.params = *params;
            Value common = call.params;
            common.remove("sign");
            common.remove("postData");
            for (const char* key : { "a", "v", "requestId", "et" })
                common.set(key, entry[key].stringValue());
            common.set("time", entry["t"].stringValue());
            reply = runApi(call, record.apiName, record.version, *params, common);
        }

        Value element = envelope(reply, call.now);
        element.set("a", record.apiName);
        record.answer = element;
        elements.push_back(std::move(element));
        record.outcome = reply.success ? "success" : reply.errorCode;
        call.entryRecords.push_back(std::move(record));
    }
    return CloudReply::ok(Value(std::move(elements)));
}

Value CloudApiGateway::envelope(const CloudReply& reply, double now) const
{
    Value out = Value(Value::Dictionary {});
    out.set("success", reply.success);
    out.set("t", milliseconds(now));
    if (reply.success) {
        out.set("result", reply.result);
        return out;
    }
    out.set("errorCode", reply.errorCode);
    out.set("errorMsg", reply.errorMessage);
    if (reply.extra.isDictionary())
        for (const auto& [key, value] : reply.extra.dictionaryValue())
            out.set(key, value);
    if (reply.timestamp)
        out.set("timestamp", *reply.timestamp);
    else if (reply.errorCode == "TIME_VALIDATE_FAILED")
        out.set("timestamp", std::int64_t(std::floor(now)));
    return out;
}

CloudHttpReply CloudApiGateway::answer(Call& call, const CloudReply& reply)
{
    call.record.outcome = reply.success ? "success" : reply.errorCode;
    Value inner = envelope(reply, call.now);
    // A batch's entries are kept with their own records.
    if (call.apiName != kBatchApi)
        call.record.answer = inner;
    std::string body;

    auto shaping = m_faults.take(call.apiName.empty() ? call.request.path : call.apiName, call.request.localAddress,
        { CloudFault::Kind::UnsignedReply, CloudFault::Kind::WrongSign });
    if (!call.encrypted || !call.app || (shaping && shaping->kind == CloudFault::Kind::UnsignedReply)) {
        body = inner.toJSON();
    } else {
        auto cipher = CloudCrypto::aes128EcbEncrypt(bytesFromString(inner.toJSON()), call.dataKey);
        std::string result = base64Encode(cipher.value_or(Bytes()));
        std::int64_t t = milliseconds(call.now);
        std::string sign = CloudCrypto::replySignature(result, t, call.dataKey);
        if (shaping && shaping->kind == CloudFault::Kind::WrongSign)
            sign = CloudCrypto::replySignature(result, t + 1, call.dataKey);
        Value outer = Value::dict({ { "success", true }, { "result", result }, { "t", t }, { "sign", sign } });
        body = outer.toJSON();
    }
    if (shaping)
        call.record.outcome += shaping->kind == CloudFault::Kind::UnsignedReply ? "+fault:unsigned" : "+fault:sign";

    if (call.admitted)
        m_replays.remember(call.requestId, call.sign, body);
    if (!call.keptWrite.empty())
        m_keptWrites.remember(call.keptWrite, body);
    m_log.add(std::move(call.record));
    for (auto& entry : call.entryRecords)
        m_log.add(std::move(entry));
    auto http = CloudHttpReply::json(std::move(body));
    // Every answer goes as it is, in a content type the HTTP library leaves
    // alone: its brotli, at its top quality, spent seconds on a home's
    // sealed detail batch (whose bytes do not compress) and most of the
    // server's time on small answers. Over loopback nothing is gained.
    http.contentType = kUncompressedJson;
    return http;
}
