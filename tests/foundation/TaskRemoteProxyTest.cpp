/*
 * Runs operations on queue threads through a proxy and checks that the outcome comes back on the
 * thread that called start(), here the main one. The proxy hands the real operation to its queue,
 * learns of the start and the end through blocks performed on the starting thread, and then calls
 * its own finish callback, so the tests pump the main run loop to receive it. Cancels travel the
 * other way, to the thread the real operation runs on. Error 1 marks a cancel before the start, 2
 * a cancel after it and 3 a queue that is gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

#include "foundation/tasks/JVTaskConcurrentRunner.h"
#include "foundation/tasks/JVTaskRemoteOperationProxy.h"
#include "foundation/tasks/JVTaskSerialRunner.h"
#include "foundation/tasks/NSThreadJVTask.h"
#include "foundation/tasks/PortInstanceForRemoteOperation.h"

namespace {

// A real operation for the queue thread. By default it finishes at once
// with `result`; `later` makes it finish from its thread's run loop instead,
// and `untilCancelled` makes it run until cancelled.
class RealOperation : public JVTaskOperation {
public:
    Value result;
    std::optional<NSError> error;
    bool later { false };
    bool untilCancelled { false };
    // What a cancelled run ends with.
    std::optional<NSError> cancelError;
    // Called on the queue thread before the operation finishes, so a test may block here to hold
    // the operation open.
    std::function<void()> onRun;

    std::atomic<bool> ranOnMain { false };
    std::atomic<bool> started { false };
    std::atomic<bool> sawCancel { false };
    std::shared_ptr<NSThread> thread;
    NSQualityOfService qosWhileRunning { NSQualityOfService::Default };

protected:
    void didStart() override
    {
        ranOnMain = DispatchQueue::isMainThread();
        thread = NSThread::currentThread();
        qosWhileRunning = thread->qualityOfService();
        // Set after thread and qosWhileRunning, which are plain fields: a test that has seen
        // started as true can read both.
        started = true;
        if (onRun)
            onRun();
        // Leaves the operation executing with nothing scheduled, so only didCancel can end it.
        if (untilCancelled)
            return;
        // The block is served by this thread's run loop after didStart has returned, so this path
        // works only if the queue thread keeps its loop running for an unfinished operation.
        if (later)
            performBlock(thread, [this] { finish_withError(result, error); });
        else
            finish_withError(result, error);
    }
    void didCancel() override
    {
        sawCancel = true;
        // The check for executing keeps a cancel that comes before the start from finishing the
        // operation here. Without a cancelError the run ends with a result and no error, which
        // leaves it to the proxy to report the cancel.
        if (untilCancelled && isExecuting())
            finish_withError(cancelError ? Value() : Value("stopped"), cancelError);
    }
};

struct ProxyOutcome {
    bool done { false };
    bool onMain { false };
    Value result;
    std::optional<NSError> error;
};

void listen(const std::shared_ptr<JVTaskOperation>& proxy, ProxyOutcome& out)
{
    // The outcome is held by reference, so it has to stay at the same address until the callback
    // has run.
    proxy->setFinishCallback([&out](const Value& result, const std::optional<NSError>& error) {
        out.done = true;
        out.onMain = DispatchQueue::isMainThread();
        out.result = result;
        out.error = error;
    });
}

} // namespace

TEST(TaskRemoteProxyTest, TheResultComesBackOnTheStartingThread)
{
    struct Case {
        const char* name;
        Value result;
        std::optional<NSError> error;
        bool later;
    } cases[] = {
        { "a result", Value("done"), std::nullopt, false },
        { "no result", Value(), std::nullopt, false },
        { "an error", Value(), NSError("cloud", 1504, "expired"), false },
        { "from the run loop", Value::dict({ { "n", 1 } }), std::nullopt, true },
    };
    for (const auto& c : cases) {
        auto real = std::make_shared<RealOperation>();
        real->result = c.result;
        real->error = c.error;
        real->later = c.later;
        auto proxy = JVTaskSerialRunner::wrapTaskOperation(real);
        ProxyOutcome out;
        listen(proxy, out);
        proxy->start();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return out.done; })) << c.name;
        EXPECT_TRUE(out.onMain) << c.name;
        EXPECT_FALSE(real->ranOnMain.load()) << c.name;
        EXPECT_EQ(out.result, c.result) << c.name;
        EXPECT_EQ(out.result.kind(), c.result.kind()) << c.name << ": none is not the null marker";
        EXPECT_EQ(out.error, c.error) << c.name;
        EXPECT_TRUE(proxy->isFinished());
    }
}

TEST(TaskRemoteProxyTest, APlainOperationRunsThroughTheProxy)
{
    // Starts as true, so the false expected below can only come from the block having run off the
    // main thread.
    std::atomic<bool> ranOnMain { true };
    auto proxy = JVTaskConcurrentRunner::wrapTaskOperation(
        NSBlockOperation::blockOperationWithBlock([&] { ranOnMain = DispatchQueue::isMainThread(); }));
    ProxyOutcome out;
    listen(proxy, out);
    proxy->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out.done; }));
    EXPECT_FALSE(ranOnMain.load());
    EXPECT_TRUE(out.result.isNil());
    EXPECT_FALSE(out.error);
}

TEST(TaskRemoteProxyTest, AProxyWhoseQueueIsGoneFailsWithErrorThree)
{
    auto queue = std::make_shared<NSOperationQueue>();
    auto real = std::make_shared<RealOperation>();
    auto proxy = JVTaskRemoteOperationProxy::proxy(real, queue);
    // The proxy does not keep its queue alive, so this destroys the queue before the start.
    queue.reset();
    ProxyOutcome out;
    listen(proxy, out);
    proxy->start();
    EXPECT_TRUE(out.done) << "at once";
    EXPECT_EQ(out.error, NSError("task.operation.error", 3, ""));
    EXPECT_FALSE(real->started.load());
}

TEST(TaskRemoteProxyTest, CancelledBeforeStartItNeverTouchesTheQueue)
{
    auto queue = std::make_shared<NSOperationQueue>();
    auto real = std::make_shared<RealOperation>();
    auto proxy = JVTaskRemoteOperationProxy::proxy(real, queue);
    ProxyOutcome out;
    listen(proxy, out);
    proxy->cancel();
    proxy->start();
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.error, NSError("task.operation.error", 1, ""));
    EXPECT_EQ(queue->operationCount(), 0u);
    EXPECT_FALSE(proxy->remoteOperation());
}

TEST(TaskRemoteProxyTest, ACancelBeforeTheStartReportWaitsForIt)
{
    auto real = std::make_shared<RealOperation>();
    real->untilCancelled = true;
    auto proxy = JVTaskConcurrentRunner::wrapTaskOperation(real);
    ProxyOutcome out;
    listen(proxy, out);
    proxy->start();
    // The start report is a perform on this thread, so it cannot have come yet.
    proxy->cancel();
    // The proxy does not know the real operation's thread yet, so it can only note the cancel.
    // Once the start report arrives, the cancel is sent on and the note is cleared.
    EXPECT_TRUE(proxy->needCancel());
    EXPECT_FALSE(proxy->remoteThread());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out.done; }));
    EXPECT_TRUE(real->sawCancel.load());
    EXPECT_FALSE(proxy->needCancel());
    // The real operation ended without an error of its own, so the proxy supplies error 2 and
    // still passes on the result.
    EXPECT_EQ(out.error, NSError("task.operation.error", 2, ""));
    EXPECT_EQ(out.result, Value("stopped"));
}

TEST(TaskRemoteProxyTest, ACancelWhileRunningReachesTheRealOperation)
{
    auto real = std::make_shared<RealOperation>();
    real->untilCancelled = true;
    auto proxy = JVTaskConcurrentRunner::wrapTaskOperation(real);
    ProxyOutcome out;
    listen(proxy, out);
    proxy->start();
    // The start report and the real operation's own start are separate events, so both are
    // awaited; real->thread may be read only once started is true.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return proxy->remoteThread() != nullptr && real->started; }));
    EXPECT_EQ(proxy->remoteThread(), real->thread);
    EXPECT_FALSE(out.done);
    proxy->cancel();
    EXPECT_FALSE(proxy->remoteThread()) << "cleared once the cancel was sent";
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out.done; }));
    EXPECT_EQ(out.error, NSError("task.operation.error", 2, ""));

    // The real operation's own error wins over error 2.
    auto failing = std::make_shared<RealOperation>();
    failing->untilCancelled = true;
    failing->cancelError = NSError("dev", 7, "offline");
    auto second = JVTaskConcurrentRunner::wrapTaskOperation(failing);
    ProxyOutcome out2;
    listen(second, out2);
    second->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return second->remoteThread() != nullptr; }));
    second->cancel();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out2.done; }));
    EXPECT_EQ(out2.error, NSError("dev", 7, "offline"));
}

TEST(TaskRemoteProxyTest, TheSerialRunnerRunsOneAtATime)
{
    std::mutex lock;
    std::vector<std::string> log;
    auto note = [&](std::string s) {
        // The notes come from queue threads, so the log needs the lock.
        std::lock_guard guard(lock);
        log.push_back(std::move(s));
    };
    std::vector<std::shared_ptr<JVTaskRemoteOperationProxy>> proxies;
    // Each outcome is allocated separately because the listeners keep references to them, and a
    // growing vector would move its elements.
    std::vector<std::unique_ptr<ProxyOutcome>> outs;
    for (auto name : { "a", "b" }) {
        auto real = std::make_shared<RealOperation>();
        // Finishing after start() has returned shows that the queue holds its slot until the real
        // finish and not just until start() ends.
        real->later = true;
        real->onRun = [&, name] { note(std::string("start ") + name); };
        // The finish callback runs before the operation reports itself finished, so the end is
        // logged before the slot passes to the next one.
        real->setFinishCallback([&, name](const Value&, const std::optional<NSError>&) { note(std::string("end ") + name); });
        auto proxy = JVTaskSerialRunner::wrapTaskOperation(real);
        outs.push_back(std::make_unique<ProxyOutcome>());
        listen(proxy, *outs.back());
        proxies.push_back(proxy);
    }
    for (auto& p : proxies)
        p->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return outs[0]->done && outs[1]->done; }));
    EXPECT_EQ(log, (std::vector<std::string> { "start a", "end a", "start b", "end b" }));
}

TEST(TaskRemoteProxyTest, TheConcurrentRunnerRunsSideBySideOnThePort)
{
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
    std::vector<std::unique_ptr<ProxyOutcome>> outs;
    std::vector<std::shared_ptr<RealOperation>> reals;
    // The caller keeps its proxies until they report.
    std::vector<std::shared_ptr<JVTaskRemoteOperationProxy>> proxies;
    for (int i = 0; i < 2; ++i) {
        auto real = std::make_shared<RealOperation>();
        real->result = Value(i);
        // Each waits until both run: only side by side do both finish.
        real->onRun = [&] {
            std::unique_lock guard(lock);
            ++running;
            changed.notify_all();
            changed.wait(guard, [&] { return running == 2; });
        };
        auto proxy = JVTaskConcurrentRunner::wrapTaskOperation(real);
        outs.push_back(std::make_unique<ProxyOutcome>());
        listen(proxy, *outs.back());
        proxy->start();
        reals.push_back(real);
        proxies.push_back(proxy);
    }
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return outs[0]->done && outs[1]->done; }));
    EXPECT_EQ(outs[0]->result, Value(0));
    EXPECT_EQ(outs[1]->result, Value(1));
    // Both operations were blocked at the same moment, so they must have had separate threads.
    EXPECT_NE(reals[0]->thread, reals[1]->thread);
    EXPECT_TRUE(PortInstanceForRemoteOperation::port());
    // Repeated calls give the same port, so it is shared and not made anew for each caller.
    EXPECT_EQ(PortInstanceForRemoteOperation::port(), PortInstanceForRemoteOperation::port());
}

TEST(TaskRemoteProxyTest, TheQueueThreadGetsTheOperationsQualityOfServiceForTheRun)
{
    auto queue = std::make_shared<NSOperationQueue>();
    auto real = std::make_shared<RealOperation>();
    real->setQualityOfService(NSQualityOfService::Background);
    auto proxy = JVTaskRemoteOperationProxy::proxy(real, queue);
    ProxyOutcome out;
    listen(proxy, out);
    proxy->start();
    // The callback can arrive before the queue thread has cleaned up after the run, so the empty
    // queue is awaited too before its restored quality of service is read.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out.done && queue->operationCount() == 0; }));
    EXPECT_EQ(real->qosWhileRunning, NSQualityOfService::Background);
    EXPECT_EQ(real->thread->qualityOfService(), NSQualityOfService::Default);
}

TEST(TaskRemoteProxyTest, AProxyThatIsGoneLeavesTheRealOperationUnstarted)
{
    auto queue = std::make_shared<NSOperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    // Holds the queue's only slot until released.
    std::mutex lock;
    std::condition_variable released;
    bool open = false;
    queue->addOperationWithBlock([&] {
        std::unique_lock guard(lock);
        released.wait(guard, [&] { return open; });
    });
    auto real = std::make_shared<RealOperation>();
    {
        auto proxy = JVTaskRemoteOperationProxy::proxy(real, queue);
        // The proxy is destroyed at the end of this block while its work still waits behind the
        // occupied slot. When the slot is freed, that work finds no proxy and ends without
        // starting the real operation, so the queue still empties.
        proxy->start();
    }
    {
        std::lock_guard guard(lock);
        open = true;
    }
    released.notify_all();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return queue->operationCount() == 0; }));
    EXPECT_FALSE(real->started.load());
}
