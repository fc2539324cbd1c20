#pragma once
// CloudApiGateway: answers "/api.json" and "/log.json", the named API calls.
//
// It runs the cloud's checks in the documented order (app key, session,
// signature, time, replay, "postData"), the API itself or a batch of them,
// and answers with the reply envelope, sealed and signed for encrypted
// requests. Faults a test injected take effect here, and every call is
// recorded.
//
// Thread-safety: handle() may run on several server threads at once.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"
#include "tools/cloud/CloudReceivedCall.h"

#include "tools/cloud/CloudKeptWrites.h"

class CloudApiRegistry;
class CloudFaultPlan;
class CloudReceivedLog;
class CloudReplayGuard;
class LocalCloud;

class CloudApiGateway {
public:
    CloudApiGateway(LocalCloud& cloud, CloudApiRegistry& registry, CloudFaultPlan& faults, CloudReplayGuard& replays,
        CloudReceivedLog& log);

    CloudHttpReply handle(const CloudHttpRequest& request);
    // Lets go of repeats waiting for a kept write's first answer.
    void shutdown() { m_keptWrites.shutdown(); }
    std::size_t keptWritesWaiting() { return m_keptWrites.waiting(); }

private:
    struct Call;

    CloudReply check(Call& call);
    CloudReply dispatch(Call& call);
    CloudReply runApi(Call& call, const std::string& apiName, const std::string& version, const Value& params,
        const Value& common);
    // The named call's handler; its failures in the cloud's English.
    CloudReply runHandler(Call& call, const std::string& apiName, const std::string& version, const Value& params,
        const Value& common);
    CloudReply runBatch(Call& call);
    Value envelope(const CloudReply& reply, double now) const;
    CloudHttpReply answer(Call& call, const CloudReply& reply);

    LocalCloud& m_cloud;
    CloudApiRegistry& m_registry;
    CloudFaultPlan& m_faults;
    CloudReplayGuard& m_replays;
    CloudReceivedLog& m_log;
    CloudKeptWrites m_keptWrites;
};
