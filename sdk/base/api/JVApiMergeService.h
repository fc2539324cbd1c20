#pragma once
// JVApiMergeService: a batch builder that hands back the batch's results as
// JVApiMergeModel records rather than answering each call. Each call is
// built (and so timed and signed) when it is added. The home service
// derives from it.
//
//   auto service = std::make_shared<JVApiMergeService>();
//   service->addApiRequest("jarvo.m.location.get", Value::dict({ { "gid", 7 } }), "3.0");
//   service->addApiRequest("jarvo.m.my.group.device.list", Value(), "1.0");
//   service->sendRequest(Value::dict({ { "gid", 7 } }),
//       [](const std::vector<JVApiMergeModel>& models) { ... }, [](const NSError& error) { ... });
//
// A 1509 or 1510 among the results clears the session once; a 1504 result's
// "timestamp" corrects the clock.
//
// Thread-safety: collect and send from one thread at a time; results come
// back on the main thread.

#include <functional>
#include <vector>

#include "sdk/base/api/JVApiMergeModel.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVApiMergeService : public JarvoSmartRequest {
    JV_CLASS(JVApiMergeService, JarvoSmartRequest)
public:
    using ModelsSuccess = std::function<void(const std::vector<JVApiMergeModel>& models)>;

    // A call already collected with the same name, version and parameters
    // is not added again.
    void addApiRequest(const std::string& apiName, const Value& postData, const std::string& version);
    // `getData` becomes the batch call's extra parameters.
    void sendRequest(const Value& getData, ModelsSuccess success, Failure failure);

    std::size_t requestCount() const;

private:
    mutable std::mutex m_listLock;
    std::vector<Value> m_requestList;
    std::vector<std::size_t> m_requestHashList;
};
