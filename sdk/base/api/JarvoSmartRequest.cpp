/*
 * Sends single API calls and collects others into one batch call, passing each answer to the
 * handlers that wait for it. Single calls sit in m_apiContainer from sending until their handler
 * has run, which is how cancel() finds them. Collected calls sit in three parallel lists until
 * they are sent or removed. The batch itself goes out as an ordinary single call, so cancel() ends
 * a running batch but leaves calls still being collected alone. Handlers are called without m_lock
 * held, since they may come back into this object.
 */
#include "sdk/base/api/JarvoSmartRequest.h"

#include <algorithm>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JVRequestIdScope.h"

JV_REGISTER_CLASS(JarvoSmartRequest);

namespace {

// Sets both forms on purpose: build() overwrites the business parameters with sealed data and
// restores them from postParams when it runs again. Data that is not a dictionary is left out, and
// the call goes out without business parameters.
std::shared_ptr<JarvoRequest> makeRequest(const std::string& apiName, const Value& postData, const std::string& version)
{
    auto request = JarvoRequest::requestWithApiName(apiName, version);
    if (postData.isDictionary()) {
        request->setBusinessParams(postData);
        request->setPostParams(postData);
    }
    return request;
}

} // namespace

// Handlers of later, identical calls in a batch. The first call's own handlers share ownership, so
// the list outlives the clearing of m_mergeTwins.
struct JarvoSmartRequest::Twins {
    std::vector<std::pair<Success, Failure>> blocks;
};

void JarvoSmartRequest::requestWithApiName(const std::string& apiName, const Value& postData,
    const std::string& version, Success success, Failure failure)
{
    requestWithApiName(apiName, postData, Value(), version, false, std::move(success), std::move(failure));
}

void JarvoSmartRequest::requestWithApiName(const std::string& apiName, const Value& postData, const Value& getData,
    const std::string& version, Success success, Failure failure)
{
    requestWithApiName(apiName, postData, getData, version, false, std::move(success), std::move(failure));
}

// The flag makes build() choose the plain "et" and "log.json", and queryString() then encrypts the
// data with the log routine instead of the session's data key.
void JarvoSmartRequest::requestPostDataEncryptWithApiName(const std::string& apiName, const Value& postData,
    const std::string& version, Success success, Failure failure)
{
    requestWithApiName(apiName, postData, Value(), version, true, std::move(success), std::move(failure));
}

void JarvoSmartRequest::requestWithApiName(const std::string& apiName, const Value& postData, const Value& getData,
    const std::string& version, bool postEncrypt, Success success, Failure failure)
{
    // The handlers hold this object weakly, so a call in progress does not prolong its life. If it
    // is gone, the caller's handlers still run and only the bookkeeping is skipped.
    std::weak_ptr<JarvoSmartRequest> weakSelf = sharedFromThis<JarvoSmartRequest>();
    // The reused id is read here, during the caller's own call, because the block may run later on
    // the main queue, when another id or none may be current.
    auto start = [weakSelf, apiName, postData, getData, version, postEncrypt, reused = JVRequestIdScope::current(),
                     success = std::move(success), failure = std::move(failure)] {
        auto request = makeRequest(apiName, postData, version);
        request->reuseRequestId(reused);
        request->setPostEncrypt(postEncrypt);
        // These become common parameters and so are signed. One with the name of an initConfig()
        // value replaces it, while "time", "et" and "sign" are set by build() afterwards and win
        // over it.
        for (const auto& [key, value] : getData.dictionaryValue())
            request->addCommonParam(value, key);
        auto api = JarvoApi::create();
        // The call stores these handlers, so a strong pointer to it inside them would be a cycle.
        std::weak_ptr<JarvoApi> weakApi = api;
        if (auto self = weakSelf.lock()) {
            std::lock_guard lock(self->m_lock);
            // Listed before sending, so that the handler finds an entry to remove however soon it
            // runs.
            self->m_apiContainer.push_back(api);
        }
        api->postWithRequest(
            request,
            [weakSelf, weakApi, success](const Value& result) {
                if (success)
                    success(result);
                if (auto self = weakSelf.lock())
                    self->removeApi(weakApi.lock());
            },
            [weakSelf, weakApi, failure](const NSError& error) {
                if (failure)
                    failure(error);
                if (auto self = weakSelf.lock())
                    self->removeApi(weakApi.lock());
            });
    };
    if (DispatchQueue::isMainThread())
        start();
    else
        DispatchQueue::main()->async(std::move(start));
}

void JarvoSmartRequest::removeApi(const std::shared_ptr<JarvoApi>& api)
{
    std::lock_guard lock(m_lock);
    std::erase(m_apiContainer, api);
}

void JarvoSmartRequest::cancel()
{
    std::vector<std::shared_ptr<JarvoApi>> running;
    {
        std::lock_guard lock(m_lock);
        // Swapping empties the list under the lock and lets the cancelling happen outside it. The
        // failure handlers reach removeApi(), which takes the same lock and by then finds nothing
        // to erase.
        running.swap(m_apiContainer);
    }
    for (const auto& api : running)
        api->cancelRequest();
}

std::size_t JarvoSmartRequest::runningCallCount() const
{
    std::lock_guard lock(m_lock);
    return m_apiContainer.size();
}

std::size_t JarvoSmartRequest::mergeRequestCount() const
{
    std::lock_guard lock(m_lock);
    return m_mergeApiContainer.size();
}

std::size_t JarvoSmartRequest::duplicateKey(const std::string& apiName, const std::string& version,
    const Value& postData)
{
    return std::hash<std::string> {}(apiName + version + postData.toJSON());
}

NSError JarvoSmartRequest::systemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

// Only collects: nothing is built or signed until the batch is sent, so time and session are those
// of sending. Adding the same name, version and data twice gives one entry with two pairs of
// handlers, answered in the order they were added.
void JarvoSmartRequest::addMergeRequestWithApiName(const std::string& apiName, const Value& postData,
    const std::string& version, Success success, Failure failure)
{
    std::size_t key = duplicateKey(apiName, version, postData);
    std::lock_guard lock(m_lock);
    if (auto twin = std::find(m_mergeApiHashList.begin(), m_mergeApiHashList.end(), key);
        twin != m_mergeApiHashList.end()) {
        // Sent once, but never left without an answer: the same one as its twin.
        m_mergeTwins[std::size_t(twin - m_mergeApiHashList.begin())]->blocks.emplace_back(std::move(success),
            std::move(failure));
        return;
    }
    // Appended only while collecting, under the lock; read once the batch
    // is answered, after the send took the lists under the same lock.
    auto twins = std::make_shared<Twins>();
    auto api = JarvoApi::create();
    api->setRequest(makeRequest(apiName, postData, version),
        [success = std::move(success), twins](const Value& result) {
            if (success)
                success(result);
            for (const auto& [twinSuccess, twinFailure] : twins->blocks)
                if (twinSuccess)
                    twinSuccess(result);
        },
        [failure = std::move(failure), twins](const NSError& error) {
            if (failure)
                failure(error);
            for (const auto& [twinSuccess, twinFailure] : twins->blocks)
                if (twinFailure)
                    twinFailure(error);
        });
    // The three lists are parallel: the position of a key is used as the index of its twins, so
    // they must grow and be cleared together.
    m_mergeApiHashList.push_back(key);
    m_mergeTwins.push_back(std::move(twins));
    m_mergeApiContainer.push_back(std::move(api));
}

// Needs a built request, as "sign" and "time" come from build(). Each entry keeps its own request
// id because its data was sealed with a key derived from that id. "params" is a dictionary in
// plain mode and the base64 text otherwise.
Value JarvoSmartRequest::batchEntry(const JarvoRequest& request)
{
    const Value& common = request.commonParams();
    Value entry = Value::dict({ { "a", common["a"] }, { "v", common["v"] }, { "sign", common["sign"] },
        { "t", common["time"] }, { "et", common["et"] }, { "requestId", request.requestId() } });
    if (request.requestShouldUseNormalEncrypt())
        entry.set("params", request.businessParams());
    else
        entry.set("params", request.businessParams()["postData"]);
    return entry;
}

void JarvoSmartRequest::sendMergeRequestWithSuccess(Success success, Failure failure)
{
    sendMergeRequestWithGetData(Value(), std::move(success), std::move(failure));
}

void JarvoSmartRequest::sendMergeRequestWithGetData(const Value& getData, Success success, Failure failure)
{
    std::vector<std::shared_ptr<JarvoApi>> calls;
    {
        std::lock_guard lock(m_lock);
        // Taken now, so calls collected while this batch runs go with the next.
        calls.swap(m_mergeApiContainer);
        m_mergeApiHashList.clear();
        m_mergeTwins.clear();
    }
    Value entries(Value::Array {});
    std::optional<NSError> unsealed;
    // A call that cannot be sealed leaves the list and adds no entry, so positions in calls and
    // entries still match. If the second of three fails, entries 0 and 1 belong to the first and
    // third call.
    std::erase_if(calls, [&](const std::shared_ptr<JarvoApi>& call) {
        if (auto error = call->request()->build()) {
            // Never sent with its data missing.
            call->completeWithError(*error);
            unsealed = error;
            return true;
        }
        entries.append(batchEntry(*call->request()));
        return false;
    });
    // Every collected call failed to seal, so there is nothing to send and the batch reports the
    // last of those errors. If only some failed, the rest still go out.
    if (calls.empty() && unsealed) {
        if (failure)
            failure(*unsealed);
        return;
    }
    // The copies of the list held by the handlers keep the collected calls alive until the answer
    // comes, since the container no longer holds them.
    auto failAll = [calls](const NSError& error) {
        for (const auto& call : calls)
            call->completeWithError(error);
    };
    requestWithApiName(kBatchApiName, Value::dict({ { "apis", entries } }), getData, "1.0",
        [calls, failAll, success, failure](const Value& result) {
            if (!result.isArray()) {
                NSError error = systemError();
                failAll(error);
                if (failure)
                    failure(error);
                return;
            }
            const auto& elements = result.arrayValue();
            // Replies are matched by position. With three calls and two elements, the third call
            // ends with the system error, and surplus elements are ignored by this loop.
            for (std::size_t i = 0; i < calls.size(); ++i) {
                if (i < elements.size())
                    calls[i]->handleSuccess(calls[i]->request(), elements[i], true);
                else
                    calls[i]->completeWithError(systemError());
            }
            // Reached for any array, even when single elements carry errors; those go to the
            // handlers of their own calls.
            if (success)
                success(result);
        },
        [failAll, failure](const NSError& error) {
            failAll(error);
            if (failure)
                failure(error);
        });
}

// Ends the collected calls with an error instead of dropping them, so their handlers and those of
// their twins still get an answer. The lists are already empty by then, so a handler may start
// collecting anew.
void JarvoSmartRequest::removeAllMergeRequest()
{
    std::vector<std::shared_ptr<JarvoApi>> calls;
    {
        std::lock_guard lock(m_lock);
        calls.swap(m_mergeApiContainer);
        m_mergeApiHashList.clear();
        m_mergeTwins.clear();
    }
    for (const auto& call : calls)
        call->completeWithError(systemError());
}
