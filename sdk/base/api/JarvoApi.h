#pragma once
// JarvoApi: sends one built JarvoRequest over HTTPS and turns the reply into
// exactly one call of its success or its failure handler, on the main
// thread.
//
// It takes the HTTP-DNS address road when the request's URL holds an
// address (the "host" header keeps the name, and TLS checks that name),
// falls back once to the name after a connection error on that road,
// narrows trust with the pinning list, checks and decrypts the reply
// envelope (docs/protocols.md, section 4), clears the session on 1509/1510,
// corrects the clock on 1504 and reports every call as an analytics event.
//
//   auto api = JarvoApi::create();
//   api->postWithRequest(request, [](const Value& result) { ... }, [](const NSError& error) { ... });
//   api->cancelRequest();   // the failure handler still runs, with 1500
//
// The object keeps itself alive while an attempt runs.
//
// Thread-safety: start and cancel from any thread; handlers run on the main
// thread, at most once each, and never both.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoRequest.h"

inline constexpr const char* JarvoSmartUserNotificationUserSessionInvalid = "JarvoSmartUserNotificationUserSessionInvalid";

class JarvoApi : public NSObject, public NSURLSessionDelegate {
    JV_CLASS(JarvoApi, NSObject)
public:
    using SuccessHandler = std::function<void(const Value& result)>;
    using FailureHandler = std::function<void(const NSError& error)>;

    static constexpr const char* kAPIEvent = "e889097fab1e256a452aaaad16c118b0";
    static constexpr const char* kDegradeEvent = "00502deb6c711028ff53c539d92cac2f";
    static constexpr const char* kSignErrorEvent = "356548b769d8bd84db756c21f007d664";
    static constexpr double kAttemptTimeout = 15.0;

    // Also makes sure the pinning list is loaded.
    static std::shared_ptr<JarvoApi> create();
    // Calls sent whose handler has not run yet, process-wide (tests wait
    // for none before they stop their cloud).
    static std::size_t callsInFlight();

    void postWithRequest(std::shared_ptr<JarvoRequest> request, SuccessHandler success, FailureHandler failure);
    void getWithRequest(std::shared_ptr<JarvoRequest> request, SuccessHandler success, FailureHandler failure);
    // Keeps the handlers and request without sending (batch entries).
    void setRequest(std::shared_ptr<JarvoRequest> request, SuccessHandler success, FailureHandler failure);
    const std::shared_ptr<JarvoRequest>& request() const { return m_request; }

    void sendRequest(const std::string& method);
    void cancelRequest();
    // The reply check. `insideSealedReply` is for the elements of a batch
    // reply, which the batch's own sealed reply already authenticated: an
    // element without a sign is then read as it stands.
    void handleSuccess(const std::shared_ptr<JarvoRequest>& request, const Value& object,
        bool insideSealedReply = false);
    void handleFailure(const std::shared_ptr<JarvoRequest>& request, const NSError& error, int statusCode);
    // The SDK's network error (1500) for a failed transfer, in the user's
    // language: "server_error" with the status for a 4xx or 5xx answer,
    // else "network_error". What the transport said stays under it.
    static NSError transportFailure(int statusCode, const std::optional<NSError>& underlying);
    void clearCompletionBlock();
    // Ends the call with this error without sending anything (batch calls
    // that got no answer).
    void completeWithError(const NSError& error);

    bool isIp() const;
    std::string host() const;
    Value metricsDic() const;

    static bool whiteListCheck(std::string_view apiName);
    static bool isValidIP(std::string_view host);
    // Whether an address attempt that failed with this transport code is
    // sent again by name: a cancel or a lost network would fail there too.
    static bool retriesByNameAfter(long code);
    // What a log line may say of a key or secret: its length, none of its
    // characters.
    static std::string maskedForLog(std::string_view text);
    // A copy for log lines with every secret replaced, by name and by shape
    // (JVLogRedaction).
    static Value redactedForLog(const Value& value);

    void URLSession_dataTask_didReceiveData(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDataTask>&, const Bytes& data) override;
    void URLSession_task_didFinishCollectingMetrics(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionTask>&, const NSURLSessionTaskMetrics& metrics) override;
    void URLSession_task_didCompleteWithError(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionTask>& task, const std::optional<NSError>& error) override;

private:
    void startAttempt(bool addressRoad);
    void finish(std::function<void(const SuccessHandler&, const FailureHandler&)> call);
    void logAPIEvent(const std::optional<NSError>& error);
    void fail(const std::shared_ptr<JarvoRequest>& request, long code, const std::string& message);

    mutable std::mutex m_lock;
    SuccessHandler m_apiSuccessHandler;
    FailureHandler m_apiFailureHandler;
    std::shared_ptr<JarvoRequest> m_request;
    std::shared_ptr<NSURLSession> m_session;
    std::shared_ptr<NSURLSessionTask> m_sessionTask;
    std::string m_method { "POST" };
    bool m_isIp { false };
    bool m_didFallBack { false };
    double m_requestTime { 0 };
    std::string m_host;
    Bytes m_data;
    Value m_metricsDic { Value::Dictionary {} };
    // While an attempt runs the call is kept by the table of calls in flight,
    // so it ends even if nobody else holds it.
    bool m_inFlight { false };
};
