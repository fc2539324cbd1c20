#pragma once
// NSOperationQueue: runs operations on threads of its own, at most
// maxConcurrentOperationCount at a time, in the order they were added.
//
// An operation holds its slot from start() until it announces
// "isFinished", so an asynchronous operation keeps its slot after its
// start() returned. Each start() runs on a thread of the queue; a start()
// that does not return (it waits in its thread's run loop) keeps its thread,
// and the queue makes another for the next operation.
//
//   auto queue = std::make_shared<NSOperationQueue>();
//   queue->setMaxConcurrentOperationCount(1);
//   queue->addOperation(NSBlockOperation::blockOperationWithBlock([] { work(); }));
//
// Operations still waiting when the queue goes away are never started;
// running ones go on.
//
// Thread-safety: every method may be called from any thread.

#include <memory>
#include <string>

#include "foundation/tasks/NSOperation.h"
#include "platform/foundation/NSObject.h"

class NSOperationQueue : public NSObject {
    JV_CLASS(NSOperationQueue, NSObject)
public:
    static constexpr long kDefaultMaxConcurrentOperationCount = -1;
    // What "default" allows at once.
    static constexpr long kDefaultConcurrencyLimit = 64;

    NSOperationQueue();
    ~NSOperationQueue() override;

    void addOperation(std::shared_ptr<NSOperation> operation);
    void addOperationWithBlock(Task block);

    long maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(long count);

    // Waiting and running operations.
    std::size_t operationCount() const;

    std::string name() const;
    void setName(std::string name);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
