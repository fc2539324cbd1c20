/*
 * Binds remote proxies to a queue limited to one concurrent operation.
 */
#include "foundation/tasks/JVTaskSerialRunner.h"

JVTaskSerialRunner::JVTaskSerialRunner()
    : m_queue(std::make_shared<NSOperationQueue>())
{
    m_queue->setName("JVTaskSerialRunner");
    m_queue->setMaxConcurrentOperationCount(1);
}

std::shared_ptr<JVTaskSerialRunner> JVTaskSerialRunner::sharedInstance()
{
    // Never deleted, so the runner and its queue survive static destruction.
    static auto& runner = *new auto(std::make_shared<JVTaskSerialRunner>());
    return runner;
}

std::shared_ptr<JVTaskRemoteOperationProxy> JVTaskSerialRunner::wrapTaskOperation(std::shared_ptr<NSOperation> operation)
{
    return sharedInstance()->wrapOperation(std::move(operation));
}

std::shared_ptr<JVTaskRemoteOperationProxy> JVTaskSerialRunner::wrapOperation(std::shared_ptr<NSOperation> operation)
{
    // The proxy holds the queue weakly: if the queue is gone by start(), it finishes with error 3.
    return JVTaskRemoteOperationProxy::proxy(std::move(operation), m_queue);
}
