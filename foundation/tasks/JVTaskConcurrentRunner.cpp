/*
 * Pairs operations with one operation queue by wrapping each in a proxy; the static call does so
 * on the shared runner's queue, the member call on its own.
 */
#include "foundation/tasks/JVTaskConcurrentRunner.h"

JVTaskConcurrentRunner::JVTaskConcurrentRunner()
    : m_queue(std::make_shared<NSOperationQueue>())
{
    m_queue->setName("JVTaskConcurrentRunner");
}

std::shared_ptr<JVTaskConcurrentRunner> JVTaskConcurrentRunner::sharedInstance()
{
    // Allocated once and never deleted, so the runner and its queue remain usable while other
    // statics are destroyed at exit.
    static auto& runner = *new auto(std::make_shared<JVTaskConcurrentRunner>());
    return runner;
}

std::shared_ptr<JVTaskRemoteOperationProxy> JVTaskConcurrentRunner::wrapTaskOperation(std::shared_ptr<NSOperation> operation)
{
    return sharedInstance()->wrapOperation(std::move(operation));
}

std::shared_ptr<JVTaskRemoteOperationProxy> JVTaskConcurrentRunner::wrapOperation(std::shared_ptr<NSOperation> operation)
{
    return JVTaskRemoteOperationProxy::proxy(std::move(operation), m_queue);
}
