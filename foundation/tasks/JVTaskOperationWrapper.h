#pragma once
// JVTaskOperationWrapper: turns any operation, or a block, into a
// JVTaskOperation with a finish callback.
//
// Starting the wrapper starts the wrapped operation; cancelling it cancels
// the wrapped one. The wrapper finishes when the wrapped operation does:
// with its result and error when it is a JVTaskOperationWithCallback (its
// own callback still runs first), else with no result, or error 1 when it
// ended cancelled. A wrapper cancelled before it starts finishes at start()
// with error 1 and never starts the wrapped operation.
//
//   auto op = JVTaskOperationWrapper::initWithBlock([] { rebuildIndex(); });
//   op->setFinishCallback([](const Value&, const std::optional<NSError>& error) { ... });
//   queue->addOperation(op);
//
// Thread-safety: as JVTaskOperation.

#include <atomic>
#include <memory>

#include "foundation/tasks/JVTaskOperation.h"

class JVTaskOperationWrapper : public JVTaskOperation {
    JV_CLASS(JVTaskOperationWrapper, JVTaskOperation)
    struct Private { };

public:
    // nullptr for a null operation or block.
    static std::shared_ptr<JVTaskOperationWrapper> wrap(std::shared_ptr<NSOperation> operation);
    static std::shared_ptr<JVTaskOperationWrapper> initWithOperation(std::shared_ptr<NSOperation> operation);
    static std::shared_ptr<JVTaskOperationWrapper> initWithBlock(Task block);

    JVTaskOperationWrapper(Private, std::shared_ptr<NSOperation> operation);
    ~JVTaskOperationWrapper() override;

    const std::shared_ptr<NSOperation>& internalOperation() const { return m_operation; }

protected:
    struct Subclass { };
    JVTaskOperationWrapper(Subclass, std::shared_ptr<NSOperation> operation);
    // The shared initialiser: hooks the wrapper to the wrapped operation's
    // end. Needs the wrapper to be owned by a shared_ptr already.
    void commonInit();
    template<class T> static std::shared_ptr<T> made(std::shared_ptr<T> wrapper)
    {
        wrapper->commonInit();
        return wrapper;
    }

    void didStart() override;
    void didCancel() override;
    void didFinish() override;

private:
    std::shared_ptr<NSOperation> m_operation;
    // The wrapped operation's own callback, given back to it when the
    // wrapper ends first, so the two do not keep each other alive.
    JVTaskFinishCallback m_previousCallback;
    std::atomic<bool> m_innerReported { false };
    std::atomic<NSOperation::ObservationToken> m_observation { 0 };
};
