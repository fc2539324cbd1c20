#pragma once
// JVTaskOperation: an asynchronous operation with a life cycle of hooks and
// one finish callback that receives a result and an error.
//
// A subclass does its work from didStart() and calls finish_withError()
// when done, on the thread that started it; it reacts to a cancel in
// didCancel(), and still ends only through finish_withError(). The callback
// runs once, on the finishing thread, before the operation announces that
// it is finished; it is dropped afterwards, releasing what it captured.
//
//   class FetchHomes : public JVTaskOperation {
//       void didStart() override { api->fetch([weak](Value homes) { ... finish(homes); }); }
//   };
//   auto op = std::make_shared<FetchHomes>();
//   op->setFinishCallback([](const Value& result, const std::optional<NSError>& error) { ... });
//   op->start();
//
// An operation cancelled before it starts finishes at start() with error 1
// of "task.operation.error" and never executes. The plain class finishes
// with no result as soon as it starts.
//
// State changes ("isExecuting", "isCancelled", "isFinished") are announced
// by the operation itself, inside changeKVOValues().
//
// Thread-safety: start, cancel and finish of one operation come from one
// thread (the first one is recorded); state may be read from any thread.

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/tasks/JVTaskError.h"
#include "foundation/tasks/JVTaskOperationWithCallback.h"
#include "foundation/tasks/TaskThreadInfo.h"

class JVTaskOperation : public JVTaskOperationWithCallback {
    JV_CLASS(JVTaskOperation, JVTaskOperationWithCallback)
public:
    void start() override;
    void cancel() override;

    bool isCancelled() const override { return m_cancelled.load(); }
    bool isExecuting() const override { return m_executing.load(); }
    bool isFinished() const override { return m_finished.load(); }
    bool isAsynchronous() const override { return true; }

    JVTaskFinishCallback finishCallback() const override;
    void setFinishCallback(JVTaskFinishCallback callback) override;

    void finish(const Value& result);
    // A second finish does nothing.
    virtual void finish_withError(const Value& result, const std::optional<NSError>& error);

    std::shared_ptr<NSThread> getRunningThread() const { return m_threadInfo.runThread(); }
    const TaskThreadInfo& threadInfo() const { return m_threadInfo; }

    void changeKVOValue(std::string_view key, const std::function<void()>& block);
    // Will-change for each key in order, the block, did-change in reverse.
    void changeKVOValues(std::initializer_list<std::string_view> keys, const std::function<void()>& block);
    void makeSureSingleThread(const std::string& label);
    // Takes the callback, clears it, then calls it.
    void fireFinishCallback(const Value& result, const std::optional<NSError>& error);

protected:
    virtual void willStart() { }
    virtual void didStart() { finish(Value()); }
    virtual void willCancel() { }
    virtual void didCancel() { }
    // The error the callback receives; a subclass may replace it.
    virtual std::optional<NSError> willFinish(const std::optional<NSError>& error) { return error; }
    virtual void didFinish() { }

private:
    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_executing { false };
    std::atomic<bool> m_finished { false };
    std::atomic<bool> m_finishing { false };
    mutable std::mutex m_callbackLock;
    JVTaskFinishCallback m_finishCallback;
    TaskThreadInfo m_threadInfo;
};
