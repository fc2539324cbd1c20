/*
 * Sends one cloud call and delivers its outcome to a success or failure handler. sendRequest()
 * builds the request and startAttempt() runs it in a URL session, whose delegate callbacks collect
 * the body and metrics. On completion a failed attempt made to an IP address may be sent once
 * more; otherwise the reply is parsed, checked, decrypted if needed and passed to finish().
 * finish() takes the handlers out, so one outcome is reported per setRequest(). State shared with
 * the callbacks is guarded by m_lock, and a global table keeps running calls alive.
 */
#include "sdk/base/api/JarvoApi.h"

#include <atomic>

#include <cmath>
#include <mutex>
#include <regex>
#include <unordered_map>
#include <utility>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/log/JVLogRedaction.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLResponse.h"
#include "sdk/base/api/JVAPMDataHandler.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/log/JVSDKLog.h"

JV_REGISTER_CLASS(JarvoApi);

namespace {

// Counts calls from their first send until their handler has run, which is longer than they stay
// in the table below.
std::atomic<std::size_t> g_callsInFlight { 0 };

// Lowers the count when destroyed. finish() shares one instance with the queued handler, so the
// count falls once, when the last holder is gone.
struct CallEnd {
    ~CallEnd() { g_callsInFlight.fetch_sub(1); }
};

// The calls that run, each kept until it ends even when nobody else holds
// it. A table rather than each call holding itself: a call still running
// when the program exits stays reachable instead of a cycle of its own.
// Never destroyed, so a call ending late never meets a destroyed table.
struct CallsInFlight {
    std::mutex lock;
    std::unordered_map<const JarvoApi*, std::shared_ptr<JarvoApi>> calls;
};

CallsInFlight& callsInFlightTable()
{
    static auto* table = new CallsInFlight();
    return *table;
}

} // namespace

std::size_t JarvoApi::callsInFlight() { return g_callsInFlight.load(); }

namespace {

#define API_LOG(level, ...) JVSDKLog(level, JVSDKLogModuleBaseKit, __FILE__, __func__, __LINE__, __VA_ARGS__)

// Puts the status into the localized text: "Error %d" becomes "Error 503". A text without a known
// placeholder gets " (503)" appended, so the number is shown either way.
std::string serverErrorText(int status)
{
    std::string text = jvsdk_localizedStringForKey("server_error");
    for (std::string_view placeholder : { "%ld", "%d", "%@" })
        if (std::size_t at = text.find(placeholder); at != std::string::npos)
            return text.replace(at, placeholder.size(), std::to_string(status));
    return text + " (" + std::to_string(status) + ")";
}

// Turns seconds into whole milliseconds as text: 0.1234 gives "123".
std::string msText(double seconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds * 1000.0);
    return buffer;
}

// Digest of a bundled image chosen by the environment, used in the log line for rejected client
// ids and signatures. It is empty when the image is missing or cannot be opened.
std::string securityImageMD5()
{
    const char* name = JVApiEnvironment::current()->env() == 0 ? "t_s_daily" : "t_s";
    auto path = NSBundle::mainBundle()->pathForResource(name, "bmp");
    if (!path)
        return {};
    FILE* file = std::fopen(path->c_str(), "rb");
    if (!file)
        return {};
    Bytes bytes;
    std::uint8_t buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return jvsdk_md5String(bytes);
}

} // namespace

std::shared_ptr<JarvoApi> JarvoApi::create()
{
    // Pinning is set up before the call exists, since the trust handler of an attempt asks
    // isLegal() during the connection.
    JVApiEnvironment::current()->setUpPinning();
    return std::make_shared<JarvoApi>();
}

// Request and handlers are replaced together under the lock, so a callback cannot pair one call's
// request with another's handlers.
void JarvoApi::setRequest(std::shared_ptr<JarvoRequest> request, SuccessHandler success, FailureHandler failure)
{
    std::lock_guard lock(m_lock);
    m_request = std::move(request);
    m_apiSuccessHandler = std::move(success);
    m_apiFailureHandler = std::move(failure);
}

void JarvoApi::postWithRequest(std::shared_ptr<JarvoRequest> request, SuccessHandler success, FailureHandler failure)
{
    setRequest(std::move(request), std::move(success), std::move(failure));
    sendRequest("POST");
}

void JarvoApi::getWithRequest(std::shared_ptr<JarvoRequest> request, SuccessHandler success, FailureHandler failure)
{
    setRequest(std::move(request), std::move(success), std::move(failure));
    sendRequest("GET");
}

// Starts the call, and is also used by the completion callback to send it again. The object must
// be owned by a shared_ptr, because it stores itself in the table of running calls. Without a
// request it returns and calls no handler.
void JarvoApi::sendRequest(const std::string& method)
{
    std::shared_ptr<JarvoRequest> request;
    {
        std::lock_guard lock(m_lock);
        request = m_request;
        m_method = method;
    }
    if (!request)
        return;
    request->setHTTPMethod(method);
    // The request is built anew on every send, so a resend gets its URL from the environment as it
    // is then. A build failure goes to the failure handler as it is, without being turned into a
    // network error.
    if (auto error = request->build()) {
        API_LOG(3, "[JVRequest] not sent: api = %s, %s", request->apiName().c_str(), error->message().c_str());
        completeWithError(*error);
        return;
    }
    // The query is cut off the logged URL, and the parameters are logged only in redacted form.
    if (!whiteListCheck(request->apiName()))
        API_LOG(1, "[JVRequest] request: domain = %s, url = %s, api = %s, commonParams = %s, businessParams = %s",
            request->configuredBase().c_str(), request->URL().substr(0, request->URL().find('?')).c_str(),
            request->apiName().c_str(),
            redactedForLog(request->commonParams()).toJSON(true).c_str(),
            redactedForLog(request->postParams()).toJSON(true).c_str());
    {
        std::lock_guard lock(m_lock);
        m_sessionTask.reset();
        m_session.reset();
        m_requestTime = Clock::current().monotonicNow();
        // Body bytes and metrics of an earlier attempt are dropped; left in place, they would be
        // mixed into the next reply.
        m_data.clear();
        m_metricsDic = Value(Value::Dictionary {});
        // A resend finds the flag already set, so the call is counted and entered in the table
        // once. Here the table lock is taken inside m_lock; code that takes both must keep this
        // order, or the two could deadlock.
        if (!m_inFlight) {
            m_inFlight = true;
            g_callsInFlight.fetch_add(1);
            auto& table = callsInFlightTable();
            std::lock_guard tableLock(table.lock);
            table.calls[this] = sharedFromThis<JarvoApi>();
        }
    }
    // The road is read from the URL just built: a host that is an IPv4 address means the address
    // road.
    startAttempt(isValidIP(JarvoRequest::hostOfURL(request->URL(), false)));
}

// Runs one attempt. On the address road the connection goes to an IP address, while the "host"
// header and the trust check still use the configured name.
void JarvoApi::startAttempt(bool addressRoad)
{
    std::shared_ptr<JarvoRequest> request = m_request;
    std::string authority;
    std::string name;
    if (addressRoad) {
        std::string base = request->configuredBase();
        authority = JarvoRequest::hostOfURL(base, true);
        name = JarvoRequest::hostOfURL(base, false);
        // A configured base from which no host can be read is taken to be the bare host itself.
        if (authority.empty())
            authority = name = base;
    } else {
        authority = JarvoRequest::hostOfURL(request->URL(), true);
        name = JarvoRequest::hostOfURL(request->URL(), false);
    }
    request->setValue(authority, "host");

    NSURLSessionConfiguration configuration = JVApiEnvironment::current()->sessionConfiguration();
    // Set after the environment's own settings, so this limit replaces theirs for the attempt.
    configuration.setTimeoutIntervalForRequest(kAttemptTimeout);
    // One decision per host name: later attempts may resume this one's TLS
    // session, and the handler still checks each connection.
    configuration.setServerTrustHandler(
        [name](const NSURLServerTrust& trust) { return JVApiEnvironment::current()->isLegal(name, trust); },
        "JarvoApi.isLegal " + name);
    // The session gets a weak reference to its delegate, so it does not keep the call alive; the
    // table of running calls does that until finish().
    std::weak_ptr<NSURLSessionDelegate> delegate = std::static_pointer_cast<NSURLSessionDelegate>(sharedFromThis<JarvoApi>());
    auto session = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(configuration, delegate,
        DispatchQueue::serial("jv.api.attempt"));
    auto task = session->dataTaskWithRequest(request);
    {
        // The attempt's state is stored before resume(), because callbacks on the other queue read
        // m_isIp and m_host and cancelRequest() needs the task.
        std::lock_guard lock(m_lock);
        m_isIp = addressRoad;
        m_host = name;
        m_session = session;
        m_sessionTask = task;
    }
    task->resume();
}

// Takes the task out under the lock but cancels it outside, so a completion callback that needs
// m_lock does not meet it held here. A second cancel finds no task and does nothing. A cancelled
// attempt is not sent again, see retriesByNameAfter().
void JarvoApi::cancelRequest()
{
    std::shared_ptr<NSURLSessionTask> task;
    {
        std::lock_guard lock(m_lock);
        task = std::move(m_sessionTask);
    }
    if (task)
        task->cancel();
}

// Drops the handlers without stopping the transfer. The reply is still processed, including its
// session and clock effects, and finish() then has nobody to call.
void JarvoApi::clearCompletionBlock()
{
    std::lock_guard lock(m_lock);
    m_apiSuccessHandler = nullptr;
    m_apiFailureHandler = nullptr;
}

bool JarvoApi::isIp() const
{
    std::lock_guard lock(m_lock);
    return m_isIp;
}

std::string JarvoApi::host() const
{
    std::lock_guard lock(m_lock);
    return m_host;
}

Value JarvoApi::metricsDic() const
{
    std::lock_guard lock(m_lock);
    return m_metricsDic;
}

// The body may arrive in several pieces; they are joined here and parsed only on completion.
void JarvoApi::URLSession_dataTask_didReceiveData(const std::shared_ptr<NSURLSession>&,
    const std::shared_ptr<NSURLSessionDataTask>&, const Bytes& data)
{
    std::lock_guard lock(m_lock);
    m_data.insert(m_data.end(), data.begin(), data.end());
}

void JarvoApi::URLSession_task_didFinishCollectingMetrics(const std::shared_ptr<NSURLSession>&,
    const std::shared_ptr<NSURLSessionTask>&, const NSURLSessionTaskMetrics& metrics)
{
    std::lock_guard lock(m_lock);
    m_metricsDic = Value::dict({ { "rc", metrics.redirectCount }, { "mc", metrics.transactionCount },
        { "at", msText(metrics.taskInterval) }, { "isIP", m_isIp } });
    // The durations of lookup, connection and TLS are added only when at least one transaction was
    // made.
    if (metrics.transactionCount > 0) {
        m_metricsDic.set("dt", msText(metrics.domainLookupDuration));
        m_metricsDic.set("ct", msText(metrics.connectDuration));
        m_metricsDic.set("tt", msText(metrics.secureConnectionDuration));
    }
}

// Ends an attempt in one of three ways: a resend, a transport failure, or a body to parse. The
// state is copied under the lock first, because the calls that follow take m_lock themselves.
void JarvoApi::URLSession_task_didCompleteWithError(const std::shared_ptr<NSURLSession>&,
    const std::shared_ptr<NSURLSessionTask>& task, const std::optional<NSError>& error)
{
    std::shared_ptr<JarvoRequest> request;
    bool isIp = false;
    bool didFallBack = false;
    std::string host;
    std::string method;
    {
        std::lock_guard lock(m_lock);
        request = m_request;
        isIp = m_isIp;
        didFallBack = m_didFallBack;
        host = m_host;
        method = m_method;
    }
    if (!request)
        return;
    // Only an address attempt is repeated, and only if the call has not fallen back before. The
    // host is marked as degraded before the request is built again; the event is sent only if it
    // was not marked already.
    if (error && isIp && !didFallBack && retriesByNameAfter(error->code())) {
        API_LOG(3, "ip request error %s, re request", error->description().c_str());
        if (!JVApiEnvironment::current()->isDegraded(host)) {
            JVSDKLogUtils::jvsdk_eventWithType_attribute(kDegradeEvent,
                Value::dict({ { "host", JarvoRequest::hostOfURL(request->URL(), false) },
                    { "error", error->localizedDescription() }, { "errorCode", std::int64_t(error->code()) },
                    { "domain", host } }));
            JVApiEnvironment::current()->degrade(host);
        }
        {
            // Set before the resend, so a failure of the second attempt is reported to the caller
            // and cannot start a loop.
            std::lock_guard lock(m_lock);
            m_didFallBack = true;
        }
        sendRequest(method);
        return;
    }
    // Reached only by the attempt that settles the call; one that is sent again leaves no API
    // event.
    logAPIEvent(error);
    int status = 0;
    if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(task->response()))
        status = http->statusCode();
    if (error) {
        handleFailure(request, *error, status);
        return;
    }
    Bytes data;
    {
        std::lock_guard lock(m_lock);
        data = std::move(m_data);
    }
    // The HTTP status does not decide here: a 500 with a JSON body still goes to handleSuccess(),
    // and its envelope tells the outcome. The status only shapes the message when the body cannot
    // be parsed, as with an HTML error page or an empty body.
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!parsed)
        handleFailure(request, parsed.error(), status);
    else
        handleSuccess(request, *parsed);
}

void JarvoApi::handleFailure(const std::shared_ptr<JarvoRequest>& request, const NSError& error, int statusCode)
{
    API_LOG(2, "[JVRequest] response: api = %s, error = %s", request ? request->apiName().c_str() : "",
        error.description().c_str());
    NSError failure = transportFailure(statusCode, error);
    finish([failure](const SuccessHandler&, const FailureHandler& onFailure) {
        if (onFailure)
            onFailure(failure);
    });
}

// Gives transport and parse failures the one code JVSDKErrorNetwork, which JVResendableWrite takes
// to mean that the outcome is unknown. Status 503 gets the server error text; 0 or 200 gets the
// network text.
NSError JarvoApi::transportFailure(int statusCode, const std::optional<NSError>& underlying)
{
    std::string message = statusCode >= 400 && statusCode <= 599 ? serverErrorText(statusCode)
                                                                 : jvsdk_localizedStringForKey("network_error");
    NSError failure = jvsdk_errorWithErrorCode(JVSDKErrorNetwork, message);
    // What the transport or the parser said stays with the error, for the
    // caller's logs and its handling of a particular failure.
    if (underlying)
        failure.setUnderlyingError(*underlying);
    return failure;
}

// Reports an error as it is, without the conversion done by handleFailure().
void JarvoApi::completeWithError(const NSError& error)
{
    finish([error](const SuccessHandler&, const FailureHandler& onFailure) {
        if (onFailure)
            onFailure(error);
    });
}

void JarvoApi::fail(const std::shared_ptr<JarvoRequest>&, long code, const std::string& message)
{
    NSError failure = jvsdk_errorWithErrorCode(std::int32_t(code), message);
    finish([failure](const SuccessHandler&, const FailureHandler& onFailure) {
        if (onFailure)
            onFailure(failure);
    });
}

// Reads a parsed reply: checks its shape, verifies and decrypts it for an encrypted request, then
// reports the result or the cloud's error. With `insideSealedReply` set, an object without a sign
// is read as it stands; one that has a sign is still verified.
void JarvoApi::handleSuccess(const std::shared_ptr<JarvoRequest>& request, const Value& object, bool insideSealedReply)
{
    std::string api = request ? request->apiName() : std::string();
    if (!object.isDictionary()) {
        API_LOG(2, "[JVRequest] response: api = %s, reponse type error = %s", api.c_str(),
            redactedForLog(object).toJSON().c_str());
        fail(request, JVSDKErrorCommon, "https response is error");
        return;
    }
    Value envelope = object;
    // The request decides whether encryption is expected, not the reply, so a reply cannot opt out
    // of the check by its own content.
    bool encrypted = request && request->commonParams()["et"].stringValue() == JarvoRequest::kEncryptedEt
        && !request->requestShouldUseNormalEncrypt();
    const Value& sign = object["sign"];
    bool signed_ = sign.isString() && !sign.stringValue().empty();
    if (encrypted && (signed_ || !insideSealedReply)) {
        // A reply to an encrypted request that carries no sign is refused,
        // never read as plain: anyone on the path could have written it.
        std::string key = JVCoreHttpsSign::dataKey(request->ecode(), request->requestId());
        // The signed text holds "t" as a whole number, so 12.9 is cut to 12 and gives "||t=12||".
        // Any other form would change the digest and fail the comparison.
        const Value& t = object["t"];
        std::int64_t whole = t.isInteger() ? t.intValue() : std::int64_t(std::trunc(t.doubleValue()));
        std::string expected = jvsdk_md5String(
            "result=" + JVCoreHttpsSign::textForm(object["result"]) + "||t=" + std::to_string(whole) + "||" + key);
        // Compared in constant time, so the duration does not show how many leading characters
        // match.
        if (!signed_ || !JVCoreCrypto::constantTimeEquals(std::string_view(expected), sign.stringValue())) {
            // The key comes from the ecode held by the request. The event notes whether the
            // environment's ecode has changed since, which helps to explain a mismatch.
            bool ecodeChanged = request->ecode() != JVApiEnvironment::current()->ecode();
            JVSDKLogUtils::jvsdk_eventWithType_attribute(kSignErrorEvent,
                Value::dict({ { "a", api }, { "info", std::string(signed_ ? "sign mismatch" : "no sign")
                                                    + ", ecode changed: " + (ecodeChanged ? "yes" : "no") } }));
            API_LOG(2, "[JVRequest] response: api = %s, reponse decode error = %s", api.c_str(),
                signed_ ? "sign mismatch" : "no sign");
            fail(request, JVSDKErrorCommon, "https response sign error");
            return;
        }
        // Cleared first, so a failure in base64, decryption or parsing leaves a non-dictionary
        // that the check below rejects. On success the decrypted object replaces the outer one,
        // and "success", "errorCode" and the rest are read from it.
        envelope = Value();
        if (auto raw = jvsdk_dataWithBase64Decode(object["result"].stringValue()))
            if (auto plain = jvsdk_aes128DecryptWithKeyData(*raw, bytesFromString(key)))
                if (auto inner = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size())))
                    envelope = std::move(*inner);
    }
    if (!envelope.isDictionary()) {
        API_LOG(2, "[JVRequest] response: api = %s, reponse type error = %s", api.c_str(), "undecodable envelope");
        fail(request, JVSDKErrorCommon, "https response decode error");
        return;
    }
    if (envelope["success"].boolValue()) {
        API_LOG(1, "[JVRequest] response: api = %s, data = %s", api.c_str(), redactedForLog(envelope).toJSON(true).c_str());
        Value result = envelope["result"];
        finish([result](const SuccessHandler& onSuccess, const FailureHandler&) {
            if (onSuccess)
                onSuccess(result);
        });
        return;
    }
    API_LOG(2, "[JVRequest] response: api = %s, data = %s", api.c_str(), redactedForLog(envelope).toJSON(true).c_str());
    std::string errorCode = envelope["errorCode"].stringValue();
    NSError error = jvsdk_errorWithCodeString(errorCode, envelope["errorMsg"].stringValue());
    if (error.code() == JVSDKErrorUserSessionLoss || error.code() == JVSDKErrorUserSessionInvalid) {
        // The session is cleared before the notification, so observers that ask the environment
        // already see the signed-out state.
        JVApiEnvironment::current()->clearSession();
        // The cloud may say why it ended the session ("from"); the login
        // layer shows that to the user.
        std::string from = envelope["from"].stringValue();
        if (from.empty())
            JVSDKNotification::jvsdk_postNotificationName(JarvoSmartUserNotificationUserSessionInvalid);
        else
            JVSDKNotification::jvsdk_postNotificationName_object_userInfo(JarvoSmartUserNotificationUserSessionInvalid,
                nullptr, Value::dict({ { "from", from } }));
    }
    if (error.code() == JVSDKErrorTimeValidateFailed) {
        double timestamp = envelope["timestamp"].doubleValue();
        // The difference is stored, not the time itself: 1060 from the server at local time 1000
        // gives 60. A missing or zero timestamp leaves the stored offset alone.
        if (timestamp > 0)
            JVSDKUserDefault::jvsdk_setUserDefault(Value(timestamp - Clock::current().wallNow()), JVTimeOffsetKey);
    }
    if (errorCode == "ILLEGAL_CLIENT_ID" || errorCode.starts_with("SING_VALIDATE_FALED"))
        API_LOG(3, "%s: appKey = %s, appSecret = %s, bundleId = %s, imageMd5 = %s", errorCode.c_str(),
            maskedForLog(JVApiEnvironment::current()->appKey()).c_str(), maskedForLog(JVApiEnvironment::current()->secretKey()).c_str(),
            JVApiEnvironment::current()->bundleIdForLog().c_str(), securityImageMD5().c_str());
    finish([error](const SuccessHandler&, const FailureHandler& onFailure) {
        if (onFailure)
            onFailure(error);
    });
}

// The common end of every outcome. It takes the handlers, releases the call from the table and
// runs `call` on the main thread.
void JarvoApi::finish(std::function<void(const SuccessHandler&, const FailureHandler&)> call)
{
    SuccessHandler success;
    FailureHandler failure;
    std::shared_ptr<JarvoApi> keepAlive;
    bool wasInFlight = false;
    {
        // Taking the handlers and the flag in one locked step means a second finish() finds them
        // empty and reports nothing.
        std::lock_guard lock(m_lock);
        success = std::move(m_apiSuccessHandler);
        failure = std::move(m_apiFailureHandler);
        m_apiSuccessHandler = nullptr;
        m_apiFailureHandler = nullptr;
        wasInFlight = std::exchange(m_inFlight, false);
    }
    if (wasInFlight) {
        auto& table = callsInFlightTable();
        std::lock_guard tableLock(table.lock);
        if (auto it = table.calls.find(this); it != table.calls.end()) {
            // The table's reference moves to a local declared outside the locked blocks. If it is
            // the last one, the object is destroyed on return, after both locks are released, and
            // not while its own mutex is held.
            keepAlive = std::move(it->second);
            table.calls.erase(it);
        }
    }
    // The call counts as in flight until its handler has run.
    auto ended = wasInFlight ? std::make_shared<CallEnd>() : nullptr;
    // With no handlers the call still left the table above, and dropping `ended` on return lowers
    // the count.
    if (!success && !failure)
        return;
    auto run = [call = std::move(call), success = std::move(success), failure = std::move(failure), ended] {
        call(success, failure);
    };
    // On the main thread the handler runs at once. A build failure in postWithRequest() can
    // therefore call the failure handler before that method returns, so callers must have their
    // state ready beforehand.
    if (DispatchQueue::isMainThread())
        run();
    else
        DispatchQueue::main()->async(std::move(run));
}

// Posts a performance event for the settled attempt. It uses the request unchecked, so one must be
// set, as the completion callback makes sure. "success" here means that the transfer finished; the
// cloud may still have refused the call.
void JarvoApi::logAPIEvent(const std::optional<NSError>& error)
{
    std::shared_ptr<JarvoRequest> request;
    Value metrics;
    double started = 0;
    {
        std::lock_guard lock(m_lock);
        request = m_request;
        metrics = m_metricsDic;
        started = m_requestTime;
    }
    Value attributes = Value::dict({ { "a", request->apiName() }, { "v", request->apiVersion() } });
    if (error) {
        attributes.set("code", std::int64_t(error->code()));
        attributes.set("success", false);
    } else {
        // The start time is renewed by each send, so after a fallback this covers only the second
        // attempt. A negative span counts as 0.
        double elapsed = std::max(0.0, Clock::current().monotonicNow() - started) * 1000.0;
        attributes.set("t", std::int64_t(elapsed));
        attributes.set("success", true);
    }
    for (const auto& [key, value] : metrics.dictionaryValue())
        attributes.set(key, value);
    JVSDKNotification::jvsdk_postNotificationName_object_userInfo(JarvoSmartAPMEventNotification, nullptr,
        Value::dict({ { "event", kAPIEvent }, { "attributes", attributes }, { "eventId", "API_TAG_2" }, { "limit", 30 },
            { "handler", Value(std::make_shared<JVAPMDataHandler>()) } }));
}

// APIs whose request line is kept out of the log; the name must match exactly.
bool JarvoApi::whiteListCheck(std::string_view apiName)
{
    return apiName == "m.dravo.app.real.time.log";
}

// Tells whether another road could help. A cancelled call must stay cancelled, and a device
// without a connection would fail by name as well.
bool JarvoApi::retriesByNameAfter(long code)
{
    // 53 is the socket layer's "connection aborted".
    return code != 53 && code != NSURLErrorCancelled && code != NSURLErrorNetworkConnectionLost
        && code != NSURLErrorNotConnectedToInternet;
}

bool JarvoApi::isValidIP(std::string_view host)
{
    static const std::regex pattern(
        "^([1-9]|([1-9][0-9])|(1[0-9][0-9])|(2[0-4][0-9])|(25[0-5]))(\\.([0-9]|([1-9][0-9])|(1[0-9][0-9])|(2[0-4][0-9])|(25[0-5]))){3}$");
    return !host.empty() && std::regex_match(host.begin(), host.end(), pattern);
}

std::string JarvoApi::maskedForLog(std::string_view text)
{
    // Even a few characters of a key narrow a search for it, so none are shown.
    if (text.empty())
        return "(empty)";
    // A text of 20 bytes gives "(20 characters, masked)", enough to tell a missing or cut key from
    // a complete one.
    return "(" + std::to_string(text.size()) + " characters, masked)";
}

Value JarvoApi::redactedForLog(const Value& value)
{
    return JVLogRedaction::redacted(value);
}
