#include "sdk/mesh/sig/JVSIGMeshModelSubscriptionManager.h"

#include "sdk/mesh/sig/AccessMessageParser.h"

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
    if (!status || m_run.models.empty() || status->elementAddress != m_run.elementAddress
        || status->modelIdentifier != m_run.models.front()) {
        finish(error("modelIdentifier or destinationAddress is not pair"));
        return;
    }
    if (status->statusCode != 0) {
        finish(error("the node refused the subscription", long(status->statusCode)));
        return;
    }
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
