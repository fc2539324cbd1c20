#include "foundation/tasks/RemoteOperationInRemoteOperationProxy.h"

#include "foundation/tasks/NSThreadJVTask.h"
#include "foundation/tasks/PortInstanceForRemoteOperation.h"

std::shared_ptr<RemoteOperationInRemoteOperationProxy> RemoteOperationInRemoteOperationProxy::initWithOperation(
    std::shared_ptr<NSOperation> operation)
{
    if (!operation)
        return nullptr;
    return made(std::make_shared<RemoteOperationInRemoteOperationProxy>(Private {}, std::move(operation)));
}

RemoteOperationInRemoteOperationProxy::RemoteOperationInRemoteOperationProxy(Private, std::shared_ptr<NSOperation> operation)
    : JVTaskOperationWrapper(Subclass {}, std::move(operation))
{
}

void RemoteOperationInRemoteOperationProxy::setAdditionalBlock(Task block)
{
    std::lock_guard lock(m_lock);
    m_additionalBlock = std::move(block);
}

bool RemoteOperationInRemoteOperationProxy::innerOperationExecuting() const
{
    std::lock_guard lock(m_lock);
    return m_innerOperationExecuting;
}

Value RemoteOperationInRemoteOperationProxy::innerOperationResult() const
{
    std::lock_guard lock(m_lock);
    return m_innerOperationResult;
}

std::optional<NSError> RemoteOperationInRemoteOperationProxy::innerOperationError() const
{
    std::lock_guard lock(m_lock);
    return m_innerOperationError;
}

void RemoteOperationInRemoteOperationProxy::willStart()
{
    std::lock_guard lock(m_lock);
    m_innerOperationExecuting = true;
}

void RemoteOperationInRemoteOperationProxy::threadPriorityProtect(const std::function<void()>& block)
{
    auto thread = NSThread::currentThread();
    auto previous = thread->qualityOfService();
    thread->setQualityOfService(internalOperation()->qualityOfService());
    block();
    thread->setQualityOfService(previous);
}

void RemoteOperationInRemoteOperationProxy::didStart()
{
    threadPriorityProtect([this] {
        auto thread = NSThread::currentThread();
        auto loop = thread->runLoop();
        {
            std::lock_guard lock(m_lock);
            m_spinningLoop = loop;
        }
        auto self = sharedFromThis<RemoteOperationInRemoteOperationProxy>();
        performBlock(thread, [self] {
            Task additional;
            {
                std::lock_guard lock(self->m_lock);
                additional = self->m_additionalBlock;
            }
            if (additional)
                additional();
            if (self->isExecuting() && self->innerOperationExecuting())
                self->internalOperation()->start();
        });
        auto port = PortInstanceForRemoteOperation::port();
        loop->addPort(port);
        do
            loop->run();
        while (innerOperationExecuting());
        loop->removePort(port);
        std::lock_guard lock(m_lock);
        m_spinningLoop.reset();
    });
    JVTaskOperationWrapper::finish_withError(innerOperationResult(), innerOperationError());
}

void RemoteOperationInRemoteOperationProxy::finish_withError(const Value& result, const std::optional<NSError>& error)
{
    std::shared_ptr<JVTaskRunLoop> loop;
    bool ordinary = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_spinningLoop) {
            ordinary = true;
        } else if (m_innerOperationExecuting) {
            m_innerOperationExecuting = false;
            m_innerOperationResult = result;
            m_innerOperationError = error;
            loop = m_spinningLoop;
        }
    }
    if (ordinary)
        JVTaskOperationWrapper::finish_withError(result, error);
    else if (loop)
        loop->stop(); // the loop that waits, wherever the end was reported from
}
