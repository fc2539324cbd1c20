#include "sdk/mesh/sig/JVSIGMeshModelSubscriptionManager.h"

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/AccessMessageParser.h"

#define SUBSCRIPTION_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

NSError JVSIGMeshModelSubscriptionManager::refusal(std::uint8_t status)
{
    char text[64];
    std::snprintf(text, sizeof text, "ModelSubsrciption Failed. Status code: %ld", long(status));
    return error(text, status == kInsufficientResources ? kGroupTableFull : kRefused);
}

void JVSIGMeshModelSubscriptionManager::start(Run run, Completion completion)
{
    if (m_completion) {
        completion(error("another group change is running"));
        return;
    }
    m_run = std::move(run);
    m_completion = std::move(completion);
    next();
}

void JVSIGMeshModelSubscriptionManager::next()
{
    if (m_run.models.empty()) {
        finish(std::nullopt);
        return;
    }
    auto message = JVSIGMeshCommondModel::modelSubscription(m_run.elementAddress, m_run.subscriptionAddress,
        m_run.models.front(), m_run.isAdd);
    if (!message) {
        finish(message.error());
        return;
    }
    std::weak_ptr<JVSIGMeshModelSubscriptionManager> weak = weak_from_this();
    m_sender(m_run.deviceKey, m_run.nodeAddress, *message, [weak](Result<std::shared_ptr<StatusMessageProtocol>> r) {
        if (auto self = weak.lock())
            self->received(std::move(r));
    });
}

void JVSIGMeshModelSubscriptionManager::received(Result<std::shared_ptr<StatusMessageProtocol>> result)
{
    if (!m_completion)
        return;
    if (!result) {
        finish(result.error());
        return;
    }
    auto status = std::dynamic_pointer_cast<ModelSubscriptionStatusMessage>(*result);
    SUBSCRIPTION_LOG(1, "received Model Subsrciption Status");
    if (!status || m_run.models.empty() || status->elementAddress != m_run.elementAddress
        || status->modelIdentifier != m_run.models.front()) {
        finish(error("modelIdentifier or destinationAddress is not pair"));
        return;
    }
    if (status->statusCode != 0) {
        SUBSCRIPTION_LOG(2, "ModelSubsrciption Failed. Status code: %ld", long(status->statusCode));
        finish(refusal(std::uint8_t(status->statusCode)));
        return;
    }
    SUBSCRIPTION_LOG(1, "Subsrciption address: %s", hexEncode(status->subscriptionAddress).c_str());
    SUBSCRIPTION_LOG(1, "Element Addr: %s", hexEncode(status->elementAddress).c_str());
    SUBSCRIPTION_LOG(1, "ModelIdentifier: %s", hexEncode(status->modelIdentifier).c_str());
    SUBSCRIPTION_LOG(1, "Source addr: %s", hexEncode(status->sourceAddress()).c_str());
    m_run.models.pop_front();
    next();
}

void JVSIGMeshModelSubscriptionManager::finish(std::optional<NSError> error)
{
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    m_run.models.clear();
    if (completion)
        completion(std::move(error));
}
