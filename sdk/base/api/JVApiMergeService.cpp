/*
 * Collects prepared calls under a lock, then sends them as one batch request and turns the reply
 * array into models. addApiRequest() keeps two lists, the entries to send and the keys that reveal
 * duplicates, and sendRequest() empties both together. Side effects of failed elements, such as
 * ending the session or correcting the clock, are gathered over the whole reply and applied before
 * the caller sees the models.
 */
#include "sdk/base/api/JVApiMergeService.h"

#include <algorithm>
#include <cmath>

#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JVApiEnvironment.h"

JV_REGISTER_CLASS(JVApiMergeService);

void JVApiMergeService::addApiRequest(const std::string& apiName, const Value& postData, const std::string& version)
{
    std::size_t key = duplicateKey(apiName, version, postData);
    {
        std::lock_guard lock(m_listLock);
        if (std::find(m_requestHashList.begin(), m_requestHashList.end(), key) != m_requestHashList.end())
            return;
        // The key is recorded under the same lock as the search, so two threads adding the same
        // call cannot both get past the check.
        m_requestHashList.push_back(key);
    }
    auto request = JarvoRequest::requestWithApiName(apiName, version);
    // Anything but a dictionary, such as Value(), sends the call without parameters.
    if (postData.isDictionary()) {
        request->setBusinessParams(postData);
        request->setPostParams(postData);
    }
    if (request->build())
        return; // never queued with its data missing
    std::lock_guard lock(m_listLock);
    m_requestList.push_back(batchEntry(*request));
}

std::size_t JVApiMergeService::requestCount() const
{
    std::lock_guard lock(m_listLock);
    return m_requestList.size();
}

void JVApiMergeService::sendRequest(const Value& getData, ModelsSuccess success, Failure failure)
{
    // Entries are moved out and both lists cleared in one locked step, so a call added from now on
    // belongs to the next batch, even if it equals one just sent. A failed send does not put the
    // entries back. An empty list still sends a batch with an empty array.
    Value entries(Value::Array {});
    {
        std::lock_guard lock(m_listLock);
        for (auto& entry : m_requestList)
            entries.append(std::move(entry));
        m_requestList.clear();
        m_requestHashList.clear();
    }
    requestWithApiName(kBatchApiName, Value::dict({ { "apis", entries } }), getData, "1.0",
        [success, failure](const Value& result) {
            // Only a reply that is not an array, or a failure of the batch call itself, reaches
            // `failure`. Failed elements are passed to `success` inside their models.
            if (!result.isArray()) {
                if (failure)
                    failure(systemError());
                return;
            }
            std::vector<JVApiMergeModel> models;
            bool sessionLost = false;
            std::int64_t serverTime = 0;
            for (const auto& element : result.arrayValue()) {
                models.push_back(JVApiMergeModel::modelWithDictionary(element));
                const auto& error = models.back().error();
                if (!error)
                    continue;
                if (error->code() == JVSDKErrorUserSessionLoss || error->code() == JVSDKErrorUserSessionInvalid)
                    sessionLost = true;
                if (error->code() == JVSDKErrorTimeValidateFailed)
                    serverTime = std::int64_t(std::trunc(element["timestamp"].doubleValue()));
            }
            // Acting after the loop gives one sign-out and one notification even if five elements
            // report a lost session.
            if (sessionLost) {
                JVApiEnvironment::current()->clearSession();
                JVSDKNotification::jvsdk_postNotificationName(JarvoSmartUserNotificationUserSessionInvalid);
            }
            // The stored offset is server time minus local time: a server at 1060 and a local
            // clock at 1000 give 60. If several elements carry a timestamp, the last one counts.
            if (serverTime > 0)
                JVSDKUserDefault::jvsdk_setUserDefault(Value(double(serverTime) - Clock::current().wallNow()),
                    JVTimeOffsetKey);
            if (success)
                success(models);
        },
        failure);
}
