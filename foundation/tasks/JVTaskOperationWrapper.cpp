/*
 * Adapts an operation to the finish-callback life cycle by passing on start and cancel and
 * listening for the wrapped operation's end. The factories go through made(), which calls
 * commonInit() once a shared_ptr owns the wrapper. commonInit() takes over the finish callback of
 * an operation that has one and observes isFinished on the others; both routes lead to
 * finish_withError().
 */
#include "foundation/tasks/JVTaskOperationWrapper.h"

std::shared_ptr<JVTaskOperationWrapper> JVTaskOperationWrapper::wrap(std::shared_ptr<NSOperation> operation)
{
    return initWithOperation(std::move(operation));
}

std::shared_ptr<JVTaskOperationWrapper> JVTaskOperationWrapper::initWithOperation(std::shared_ptr<NSOperation> operation)
{
    if (!operation)
        return nullptr;
    return made(std::make_shared<JVTaskOperationWrapper>(Private {}, std::move(operation)));
}

std::shared_ptr<JVTaskOperationWrapper> JVTaskOperationWrapper::initWithBlock(Task block)
{
    if (!block)
        return nullptr;
    return initWithOperation(NSBlockOperation::blockOperationWithBlock(std::move(block)));
}

JVTaskOperationWrapper::JVTaskOperationWrapper(Private, std::shared_ptr<NSOperation> operation)
    : m_operation(std::move(operation))
{
}

JVTaskOperationWrapper::JVTaskOperationWrapper(Subclass, std::shared_ptr<NSOperation> operation)
    : m_operation(std::move(operation))
{
}

JVTaskOperationWrapper::~JVTaskOperationWrapper()
{
    // Zero means that there is no observation, or that the observer has already claimed the token.
    if (auto token = m_observation.exchange(0))
        m_operation->removeObserver(token);
}

void JVTaskOperationWrapper::commonInit()
{
    if (auto withCallback = std::dynamic_pointer_cast<JVTaskOperationWithCallback>(m_operation)) {
        auto previous = withCallback->finishCallback();
        m_previousCallback = previous;
        // Holds the wrapper until the wrapped operation has reported.
        auto self = sharedFromThis<JVTaskOperationWrapper>();
        withCallback->setFinishCallback([previous, self](const Value& result, const std::optional<NSError>& error) {
            // Set before finishing, so that didFinish() does not put the old callback back on an
            // operation that has already reported.
            self->m_innerReported = true;
            if (previous)
                previous(result, error);
            self->finish_withError(result, error);
        });
        return;
    }
    // Weak, because the wrapper owns the operation that stores this observer; a strong capture
    // would make a cycle.
    std::weak_ptr<JVTaskOperationWrapper> weak = weakFromThis<JVTaskOperationWrapper>();
    m_observation = m_operation->addObserver(kIsFinished, [weak](NSOperation& op, std::string_view, bool) {
        auto self = weak.lock();
        if (!self || !op.isFinished())
            return;
        // Already gone when another notification got here first.
        auto token = self->m_observation.exchange(0);
        if (!token || !op.removeObserver(token))
            return;
        if (op.isCancelled())
            self->finish_withError(Value(), JVTaskOperationError(JVTaskOperationErrorCancelled));
        else
            self->finish_withError(Value(), std::nullopt);
    });
}

void JVTaskOperationWrapper::didStart()
{
    // A plain block operation runs its blocks inside this call, and the observer finishes the
    // wrapper before it returns.
    m_operation->start();
}

void JVTaskOperationWrapper::didCancel()
{
    // The wrapper does not finish here; once started, it waits for the wrapped operation to report
    // its end.
    m_operation->cancel();
}

void JVTaskOperationWrapper::didFinish()
{
    auto withCallback = std::dynamic_pointer_cast<JVTaskOperationWithCallback>(m_operation);
    // Example: after a cancel before start, didStart() never runs and the installed callback still
    // holds the wrapper. Replacing that callback breaks the cycle.
    if (withCallback && !m_innerReported)
        withCallback->setFinishCallback(std::move(m_previousCallback));
    m_previousCallback = nullptr;
}
