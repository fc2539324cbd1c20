#pragma once
// JarvoSmartRequest: the one entry for cloud API calls. Services derive from
// it (or hold one) and call it with an API name, business parameters,
// optional extra parameters and a version; the result or the error comes
// back on the main thread, exactly once per call.
//
//   auto service = std::make_shared<JarvoSmartRequest>();
//   service->requestWithApiName("jarvo.m.location.list", Value::dict({ { "gid", 7 } }), "2.0",
//       [](const Value& result) { ... }, [](const NSError& error) { ... });
//   service->cancel();   // running calls end in their failure block (1500)
//
// Batch calls: addMergeRequestWithApiName() collects calls, and
// sendMergeRequestWithGetData() sends them as one "jarvo.m.api.batch.invoke"
// call and answers each collected call from its element of the reply. A
// collected call always ends in one of its blocks: a duplicate of a call
// already collected is sent once and gets its twin's answer; a call the
// reply has no element for and every call of a batch that failed end in
// their failure block.
//
// A call whose owner is gone still completes and calls its blocks.
//
// Thread-safety: every call is safe from any thread; single calls start on
// the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoApi.h"

class JarvoSmartRequest : public NSObject {
    JV_CLASS(JarvoSmartRequest, NSObject)
public:
    using Success = std::function<void(const Value& result)>;
    using Failure = std::function<void(const NSError& error)>;

    static constexpr const char* kBatchApiName = "jarvo.m.api.batch.invoke";

    // The usual call; no extra parameters.
    void requestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure);
    // `getData` entries become common parameters (signed with them).
    void requestWithApiName(const std::string& apiName, const Value& postData, const Value& getData,
        const std::string& version, Success success, Failure failure);
    // The general form; postEncrypt sends to "log.json".
    void requestWithApiName(const std::string& apiName, const Value& postData, const Value& getData,
        const std::string& version, bool postEncrypt, Success success, Failure failure);
    void requestPostDataEncryptWithApiName(const std::string& apiName, const Value& postData,
        const std::string& version, Success success, Failure failure);

    // Cancels every running single call of this object.
    void cancel();
    static void removeAllCache() { }

    void addMergeRequestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure);
    void sendMergeRequestWithSuccess(Success success, Failure failure);
    void sendMergeRequestWithGetData(const Value& getData, Success success, Failure failure);
    // Forgets the collected calls; each ends in its failure block.
    void removeAllMergeRequest();

    std::size_t runningCallCount() const;
    std::size_t mergeRequestCount() const;

    // The duplicate key of a call: a hash of name, version and the JSON of
    // its parameters.
    static std::size_t duplicateKey(const std::string& apiName, const std::string& version, const Value& postData);
    // One "apis" entry from a built request.
    static Value batchEntry(const JarvoRequest& request);
    static NSError systemError();

private:
    void removeApi(const std::shared_ptr<JarvoApi>& api);

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<JarvoApi>> m_apiContainer;
    std::vector<std::shared_ptr<JarvoApi>> m_mergeApiContainer;
    std::vector<std::size_t> m_mergeApiHashList;
    struct Twins;
    // Beside each collected call (same index): the blocks of its duplicates.
    std::vector<std::shared_ptr<Twins>> m_mergeTwins;
};
