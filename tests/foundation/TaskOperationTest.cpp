/*
 * Drives task operations through start, cancel and finish, and checks the order of hooks, state
 * notifications and the finish callback, which runs once per operation. Wrappers, blocks performed
 * on a chosen thread, run loops and operation queues build on that same life cycle. The tests run
 * on the main thread, and where work ends elsewhere or on the main queue they pump the main run
 * loop until a condition holds. Callbacks capture test locals by reference, so those locals have
 * to live until the pumping is over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "foundation/tasks/JVTaskOperation.h"
#include "foundation/tasks/JVTaskOperationWrapper.h"
#include "foundation/tasks/NSOperationQueue.h"
#include "foundation/tasks/NSThreadJVTask.h"

namespace {

// Records its hooks; what it does on start and cancel is up to the test.
class ScriptedOperation : public JVTaskOperation {
public:
    std::function<void(ScriptedOperation&)> onStart;
    std::function<void(ScriptedOperation&)> onCancel;
    std::optional<NSError> replacementError;
    std::vector<std::string> hooks;

protected:
    void willStart() override { hooks.push_back("willStart"); }
    void didStart() override
    {
        // This override does not call the base class, so with onStart empty nothing here finishes
        // the operation and it would stay executing.
        hooks.push_back("didStart");
        if (onStart)
            onStart(*this);
    }
    void willCancel() override { hooks.push_back("willCancel"); }
    void didCancel() override
    {
        hooks.push_back("didCancel");
        if (onCancel)
            onCancel(*this);
    }
    std::optional<NSError> willFinish(const std::optional<NSError>& error) override
    {
        hooks.push_back("willFinish");
        // The replacement wins even when the operation finishes without an error, which turns a
        // success into a failure.
        return replacementError ? replacementError : error;
    }
    void didFinish() override { hooks.push_back("didFinish"); }
};

struct Report {
    int calls { 0 };
    Value result;
    std::optional<NSError> error;
    // Starts as true so that a test expecting false also fails when the callback never ran or no
    // operation was given to recordInto.
    bool finishedDuringCallback { true };
};

JVTaskFinishCallback recordInto(Report& report, const std::shared_ptr<NSOperation>& op = nullptr)
{
    // The operation holds this callback, so a strong pointer back to it would form a cycle and
    // keep it alive. The report is held by reference and must outlive the callback.
    return [&report, weak = std::weak_ptr<NSOperation>(op)](const Value& result, const std::optional<NSError>& error) {
        ++report.calls;
        report.result = result;
        report.error = error;
        if (auto o = weak.lock())
            report.finishedDuringCallback = o->isFinished();
    };
}

// "will:isExecuting" / "did:isFinished" ... as observers hear them.
class StateLog {
public:
    explicit StateLog(NSOperation& op)
    {
        // The observers capture this, so the log must stay alive for as long as the operation can
        // still change state. The last argument asks for a call before each change as well as
        // after it.
        for (auto key : { NSOperation::kIsExecuting, NSOperation::kIsCancelled, NSOperation::kIsFinished })
            op.addObserver(key, [this](NSOperation& o, std::string_view k, bool prior) {
                events.push_back(std::string(prior ? "will:" : "did:") + std::string(k));
                // isExecuting is announced when it turns on and again when it turns off, so the
                // key alone does not prove that the operation ran; its value has to be read after
                // the change.
                if (!prior && k == NSOperation::kIsExecuting && o.isExecuting())
                    sawExecuting = true;
            }, true);
    }
    std::vector<std::string> events;
    bool sawExecuting { false };
};

} // namespace

TEST(TaskOperationTest, APlainOperationFinishesAsSoonAsItStarts)
{
    auto op = std::make_shared<JVTaskOperation>();
    Report report;
    op->setFinishCallback(recordInto(report, op));
    StateLog log(*op);
    EXPECT_TRUE(op->isAsynchronous());
    op->start();
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(op->isExecuting());
    EXPECT_EQ(report.calls, 1);
    EXPECT_TRUE(report.result.isNil());
    EXPECT_FALSE(report.error);
    EXPECT_FALSE(report.finishedDuringCallback) << "the callback runs before the operation reports itself finished";
    // The first pair is isExecuting turning on. After that isExecuting turning off encloses
    // isFinished turning on, so the two changes are announced as one nested step and an observer
    // told of the finish has already been warned about both.
    EXPECT_EQ(log.events, (std::vector<std::string> { "will:isExecuting", "did:isExecuting", "will:isExecuting",
                              "will:isFinished", "did:isFinished", "did:isExecuting" }));
    EXPECT_FALSE(op->finishCallback()) << "dropped after its one call";
    EXPECT_EQ(op->getRunningThread(), NSThread::currentThread());
    EXPECT_EQ(op->threadInfo().name(), "start");
}

TEST(TaskOperationTest, CancelledBeforeStartFinishesWithErrorOne)
{
    auto op = std::make_shared<ScriptedOperation>();
    Report report;
    op->setFinishCallback(recordInto(report));
    StateLog log(*op);
    op->cancel();
    // The repeated cancel has no effect: the hooks below hold a single willCancel and didCancel.
    // The start hooks are absent too, because a cancelled operation goes straight to its finish.
    op->cancel();
    op->start();
    EXPECT_EQ(report.calls, 1);
    ASSERT_TRUE(report.error);
    EXPECT_EQ(report.error->domain(), "task.operation.error");
    EXPECT_EQ(report.error->code(), 1);
    EXPECT_FALSE(log.sawExecuting);
    EXPECT_EQ(op->hooks, (std::vector<std::string> { "willCancel", "didCancel", "willFinish", "didFinish" }));
    // The later start() does not overwrite the record left by the cancel.
    EXPECT_EQ(op->threadInfo().name(), "cancel");
}

TEST(TaskOperationTest, TheFirstFinishWins)
{
    auto op = std::make_shared<ScriptedOperation>();
    Report report;
    op->setFinishCallback(recordInto(report));
    op->onStart = [](ScriptedOperation& self) {
        self.finish(Value("first"));
        // The first call has already used up the callback, so neither this result nor its error
        // reaches the report.
        self.finish_withError(Value("second"), NSError("x", 1, "late"));
    };
    op->start();
    // Starting a finished operation again does not run onStart a second time, so the count stays
    // at 1.
    op->start();
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.result, Value("first"));
    EXPECT_FALSE(report.error);
}

TEST(TaskOperationTest, HooksRunInOrderAndMayReplaceTheError)
{
    auto op = std::make_shared<ScriptedOperation>();
    Report report;
    op->setFinishCallback(recordInto(report));
    op->replacementError = NSError("app", 42, "replaced");
    // The work finishes later, from the main queue.
    op->onStart = [](ScriptedOperation& self) {
        // The block waits until the main run loop is pumped, which leaves the operation observably
        // executing for the checks after start(). It refers to the operation by reference, and op
        // keeps that valid until runUntilIdle returns.
        DispatchQueue::main()->async([&self] { self.finish_withError(Value(7), NSError("app", 1, "original")); });
    };
    op->onCancel = [](ScriptedOperation&) { };
    op->start();
    EXPECT_TRUE(op->isExecuting());
    op->cancel();
    EXPECT_TRUE(op->isCancelled());
    EXPECT_FALSE(op->isFinished()) << "a cancel does not end a running operation";
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(report.result, Value(7));
    // The work finishes with code 1, willFinish swaps that for code 42, and the callback sees only
    // the swapped error. The cancel in between adds no error of its own, and the result 7 still
    // arrives.
    EXPECT_EQ(report.error, NSError("app", 42, "replaced"));
    EXPECT_EQ(op->hooks, (std::vector<std::string> { "willStart", "didStart", "willCancel", "didCancel", "willFinish",
                             "didFinish" }));
}

TEST(TaskOperationTest, AWrappedBlockFinishesWithNoResult)
{
    int ran = 0;
    auto wrapper = JVTaskOperationWrapper::initWithBlock([&] { ++ran; });
    ASSERT_TRUE(wrapper);
    Report report;
    wrapper->setFinishCallback(recordInto(report));
    wrapper->start();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(wrapper->isFinished());
    EXPECT_EQ(report.calls, 1);
    EXPECT_TRUE(report.result.isNil());
    EXPECT_FALSE(report.error);

    // Without a block or an operation there is nothing to wrap, so no wrapper is made and callers
    // have to check for null.
    EXPECT_FALSE(JVTaskOperationWrapper::initWithBlock(nullptr));
    EXPECT_FALSE(JVTaskOperationWrapper::wrap(nullptr));
}

TEST(TaskOperationTest, AWrapperCancelledBeforeStartNeverStartsItsOperation)
{
    int ran = 0;
    auto inner = NSBlockOperation::blockOperationWithBlock([&] { ++ran; });
    auto wrapper = JVTaskOperationWrapper::wrap(inner);
    Report report;
    wrapper->setFinishCallback(recordInto(report));
    wrapper->cancel();
    // The cancel is passed on to the wrapped operation at once, before the wrapper is started.
    EXPECT_TRUE(inner->isCancelled());
    wrapper->start();
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(inner->isExecuting());
    ASSERT_TRUE(report.error);
    EXPECT_EQ(report.error->code(), 1);
}

TEST(TaskOperationTest, AWrappedOperationThatEndsCancelledGivesErrorOne)
{
    auto inner = NSBlockOperation::blockOperationWithBlock([] { });
    // Only the wrapped operation is cancelled here, not the wrapper. The wrapper still starts it,
    // finds that it ended cancelled and reports that as error 1.
    inner->cancel();
    auto wrapper = JVTaskOperationWrapper::wrap(inner);
    Report report;
    wrapper->setFinishCallback(recordInto(report));
    wrapper->start();
    EXPECT_TRUE(inner->isFinished());
    ASSERT_TRUE(report.error);
    EXPECT_EQ(*report.error, NSError("task.operation.error", 1, ""));
}

TEST(TaskOperationTest, AWrappedTaskOperationReportsThroughBothCallbacks)
{
    auto inner = std::make_shared<ScriptedOperation>();
    inner->onStart = [](ScriptedOperation& self) { self.finish_withError(Value("data"), NSError("d", 5, "partial")); };
    std::vector<std::string> order;
    // Set before wrap(), because the wrapper adds its own handling to the same operation's finish.
    // This earlier callback is kept and runs ahead of the wrapper's.
    inner->setFinishCallback([&](const Value&, const std::optional<NSError>&) { order.push_back("inner"); });
    auto wrapper = JVTaskOperationWrapper::wrap(inner);
    Report report;
    wrapper->setFinishCallback([&](const Value& result, const std::optional<NSError>& error) {
        order.push_back("wrapper");
        report.result = result;
        report.error = error;
    });
    std::weak_ptr<JVTaskOperationWrapper> weak = wrapper;
    wrapper.reset();
    EXPECT_FALSE(weak.expired()) << "the inner callback holds the wrapper until it runs";
    // The temporary pointer from lock() keeps the wrapper alive until start() returns. By then the
    // inner callback has run and let go of it, so the wrapper is gone right after this statement.
    weak.lock()->start();
    EXPECT_EQ(order, (std::vector<std::string> { "inner", "wrapper" }));
    EXPECT_EQ(report.result, Value("data"));
    EXPECT_EQ(report.error, NSError("d", 5, "partial"));
    EXPECT_TRUE(weak.expired());
}

TEST(TaskOperationTest, BlocksRunOnTheThreadAskedFor)
{
    // On the main thread the main-thread form runs at once.
    bool inline_ = false;
    performBlockOnMainThread([&] { inline_ = true; });
    EXPECT_TRUE(inline_);

    // From another thread it waits until the main thread ran it.
    std::atomic<bool> returned { false };
    // Written and read on the main thread alone, so a plain bool will do, while returned is set by
    // the other thread and has to be atomic.
    bool ranOnMain = false;
    std::thread other([&] {
        performBlockOnMainThread([&] { ranOnMain = DispatchQueue::isMainThread(); });
        returned = true;
    });
    // The other thread is blocked until the main thread runs its block, so the main loop must be
    // pumped before the join; joining first would deadlock.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return returned.load(); }));
    other.join();
    EXPECT_TRUE(ranOnMain);

    // A worker thread that runs its run loop serves performs, now and later.
    auto clock = ManualClock::install();
    std::shared_ptr<NSThread> worker;
    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::string> served;
    std::atomic<bool> stopped { false };
    std::thread loopThread([&] {
        auto port = NSPort::port();
        auto loop = JVTaskRunLoop::currentRunLoop();
        // The port gives the loop something to wait for. Without a source run() would return at
        // once and the blocks performed later would find no loop to serve them.
        loop->addPort(port);
        {
            std::lock_guard guard(lock);
            worker = NSThread::currentThread();
        }
        ready.notify_all();
        loop->run();
        loop->removePort(port);
        stopped = true;
    });
    {
        std::unique_lock guard(lock);
        // The condition covers the case where the worker has already stored its thread and
        // notified before this wait begins.
        ready.wait(guard, [&] { return worker != nullptr; });
    }
    std::atomic<int> count { 0 };
    performBlock(worker, [&] {
        served.push_back(NSThread::currentThread() == worker ? "now, on the worker" : "elsewhere");
        ++count;
    });
    performBlock_afterDelay(worker, [&] {
        served.push_back("later");
        ++count;
        // Stopping from inside the last block is what makes run() return on the worker, so that
        // stopped gets set and the join can complete.
        JVTaskRunLoop::currentRunLoop()->stop();
    }, 5.0);
    // The immediate block must be served before the clock moves. The delay follows the manual
    // clock: after 4.9 the count is still 1, and the further 0.1 reaches 5.0 and releases the
    // second block.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return count.load() == 1; }));
    clock->advance(4.9);
    EXPECT_EQ(count.load(), 1);
    clock->advance(0.1);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return stopped.load(); }));
    loopThread.join();
    EXPECT_EQ(served, (std::vector<std::string> { "now, on the worker", "later" }));
}

TEST(TaskOperationTest, ARunLoopWithoutSourcesReturnsAndAnEarlyStopIsKept)
{
    // A new thread has a run loop of its own, with no port and no pending stop left over from
    // other tests.
    std::thread([] {
        auto loop = JVTaskRunLoop::currentRunLoop();
        EXPECT_FALSE(loop->run()) << "nothing to wait for";
        // No loop is running yet, so the stop is remembered. Had it been lost, the next run()
        // would wait on its port forever, since nothing else here would end it.
        loop->stop();
        loop->addPort(NSPort::port());
        EXPECT_TRUE(loop->run()) << "the stop that came first ends the next run";
    }).join();
}

TEST(TaskOperationTest, AQueueHoldsItsSlotUntilAnOperationFinishes)
{
    auto queue = std::make_shared<NSOperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    std::mutex lock;
    std::vector<std::string> order;
    auto record = [&](std::string s) {
        std::lock_guard guard(lock);
        order.push_back(std::move(s));
    };

    // Finishes from the main queue, long after its start() returned.
    auto async = std::make_shared<ScriptedOperation>();
    async->onStart = [&](ScriptedOperation& self) {
        record("async started");
        DispatchQueue::main()->async([&self, &record] {
            // Recorded before finish(), so it is logged while the operation still holds the only
            // slot. The block can start only after that, which fixes the order expected below.
            record("async finishing");
            self.finish(Value());
        });
    };
    queue->addOperation(async);
    queue->addOperationWithBlock([&] { record("block ran"); });
    // The count includes an operation whose start() has returned but which has not finished, so
    // zero means that both are really done.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return queue->operationCount() == 0; }));
    EXPECT_EQ(order, (std::vector<std::string> { "async started", "async finishing", "block ran" }));
}

TEST(TaskOperationTest, AQueueRunsOperationsSideBySide)
{
    // The limit stays at its default, which has to allow two at once. With a single slot the first
    // block would wait for a second start that never comes.
    auto queue = std::make_shared<NSOperationQueue>();
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    auto both = [&] {
        std::unique_lock guard(lock);
        ++started;
        changed.notify_all();
        // Each waits for the other: only side by side do both get past.
        changed.wait(guard, [&] { return started == 2; });
    };
    queue->addOperationWithBlock(both);
    queue->addOperationWithBlock(both);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return queue->operationCount() == 0; }));
    EXPECT_EQ(started, 2);
}

TEST(TaskOperationTest, AWrapperThatEndsFirstGivesTheCallbackBack)
{
    auto inner = std::make_shared<ScriptedOperation>();
    int innerCalls = 0;
    inner->setFinishCallback([&](const Value&, const std::optional<NSError>&) { ++innerCalls; });
    auto wrapper = JVTaskOperationWrapper::wrap(inner);
    int wrapperCalls = 0;
    wrapper->setFinishCallback([&](const Value&, const std::optional<NSError>&) { ++wrapperCalls; });
    std::weak_ptr<JVTaskOperationWrapper> weak = wrapper;
    // Cancelled before its start, the wrapper ends without starting the wrapped operation, so it
    // must put the original callback back and release its own hold.
    wrapper->cancel();
    wrapper->start();
    EXPECT_EQ(wrapperCalls, 1);
    wrapper.reset();
    EXPECT_TRUE(weak.expired()) << "the operation no longer holds the wrapper";

    // The wrapped operation's own callback still serves it.
    inner->onStart = [](ScriptedOperation& self) { self.finish(Value()); };
    EXPECT_TRUE(inner->isCancelled());
    // The wrapper's cancel has also marked this operation, so the start skips onStart and goes
    // straight to the finish. Its own callback still runs, once.
    inner->start();
    EXPECT_EQ(innerCalls, 1);
}

namespace {

// Holds a queue's slot until opened.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open { false };
    std::atomic<bool> entered { false };
    // The block points back at this Gate, so the gate must outlive the block's run. Setting
    // entered first lets a test wait until the slot is really taken.
    std::shared_ptr<NSBlockOperation> operation = NSBlockOperation::blockOperationWithBlock([this] {
        entered = true;
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return open; });
    });
    void release()
    {
        {
            std::lock_guard guard(lock);
            // Changed under the lock, so a waiter cannot read the old value and then miss the
            // notification before it goes to sleep.
            open = true;
        }
        changed.notify_all();
    }
};

} // namespace

TEST(TaskOperationTest, ASerialQueueKeepsOrderAndSkipsCancelledWork)
{
    auto queue = std::make_shared<NSOperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    Gate gate;
    std::mutex lock;
    std::vector<std::string> ran;
    auto op = [&](std::string name) {
        // The name is copied because the parameter is gone once op returns, long before the queue
        // runs the block.
        return NSBlockOperation::blockOperationWithBlock([&, name] {
            std::lock_guard guard(lock);
            ran.push_back(name);
        });
    };
    auto a = op("a"), b = op("b"), c = op("c");
    queue->addOperation(gate.operation);
    for (auto& o : { a, b, c })
        queue->addOperation(o);
    // Once the gate has entered, it holds the only slot and a, b and c are all still waiting, so
    // the cancel is sure to reach b before it starts. The running gate counts too, which makes
    // four.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return gate.entered.load(); }));
    EXPECT_EQ(queue->operationCount(), 4u);
    b->cancel();
    gate.release();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return queue->operationCount() == 0; }));
    EXPECT_EQ(ran, (std::vector<std::string> { "a", "c" }));
    EXPECT_TRUE(b->isFinished()) << "a cancelled operation still frees its place";
    EXPECT_TRUE(b->isCancelled());
}

TEST(TaskOperationTest, WaitingOperationsNeverStartOnceTheQueueIsGone)
{
    auto queue = std::make_shared<NSOperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    Gate gate;
    std::atomic<bool> ran { false };
    auto waiting = NSBlockOperation::blockOperationWithBlock([&] { ran = true; });
    queue->addOperation(gate.operation);
    queue->addOperation(waiting);
    std::atomic<bool> gateDone { false };
    // Heard after the queue's own observer, which would hand out the slot.
    gate.operation->addObserver(NSOperation::kIsFinished, [&](NSOperation& o, std::string_view, bool) {
        if (o.isFinished())
            gateDone = true;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return gate.entered.load(); }));
    // Drops the test's only reference while the gate is running and the second operation is still
    // waiting for the slot.
    queue.reset();
    gate.release();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return gateDone.load(); })) << "the running one goes on";
    EXPECT_FALSE(ran.load());
    EXPECT_FALSE(waiting->isExecuting());
    EXPECT_FALSE(waiting->isFinished());
}
