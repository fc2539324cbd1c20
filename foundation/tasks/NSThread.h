#pragma once
// NSThread: the identity of a thread, its run loop and its quality of
// service.
//
// Every thread has one NSThread, made on first use of currentThread() and
// gone when the thread ends (weak references to it then expire). The main
// thread's is mainThread().
//
//   auto here = NSThread::currentThread();
//   worker->runLoop()->perform([here] { here->runLoop()->perform(reply); });
//
// Quality of service is kept per thread as the platform keeps it; Linux
// scheduling is not changed by it (lowering a thread's priority could not
// be undone without privileges).
//
// Thread-safety: every method may be called from any thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/tasks/JVTaskRunLoop.h"
#include "platform/foundation/NSObject.h"

enum class NSQualityOfService : int {
    UserInteractive = 0x21,
    UserInitiated = 0x19,
    Utility = 0x11,
    Background = 0x09,
    Default = -1,
};

class NSThread : public NSObject {
    JV_CLASS(NSThread, NSObject)
public:
    explicit NSThread(bool isMain = false);

    static std::shared_ptr<NSThread> currentThread();
    static std::shared_ptr<NSThread> mainThread();
    static bool isMainThreadNow();

    bool isMainThread() const { return m_runLoop->isMain(); }
    const std::shared_ptr<JVTaskRunLoop>& runLoop() const { return m_runLoop; }

    std::string name() const;
    void setName(std::string name);
    NSQualityOfService qualityOfService() const { return m_qualityOfService.load(); }
    void setQualityOfService(NSQualityOfService qos) { m_qualityOfService = qos; }

private:
    std::shared_ptr<JVTaskRunLoop> m_runLoop;
    mutable std::mutex m_nameLock;
    std::string m_name;
    std::atomic<NSQualityOfService> m_qualityOfService { NSQualityOfService::Default };
};
