#pragma once
// JVModuleServiceManager: which object serves a protocol, and the one
// instance of every module and service class.
//
// Protocols map to a declaration (first registration wins); classes map to
// their one instance, keyed by class name, so a class serving several
// protocols, or both a module and a service, has one instance for all. An
// instance is made on first request: the class's published "oneInstance"
// when it has one, else a new object from the class registry.
//
//   auto registry = JVModuleServiceManager::oneInstance();
//   registry->registService(JVModuleServiceInfo::of<JVMessageService, JVMessageModuleImpl>());
//   auto service = registry->serviceOfProtocol(JVMessageService::kProtocolName);
//
// Thread-safety: every call is safe from any thread. Each class's instance is
// made exactly once even when many threads ask at the same moment: the
// first caller creates it while the others wait for that result. No lock is
// held while an instance is created, since creation commonly looks up other
// services; a constructor that asks for its own class gets nullptr, and so
// does one whose wait would close a ring of threads each waiting for a class
// the next one is making (A's constructor asking for B on one thread while
// B's asks for A on another): it is told no, as if on the same thread.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>

#include "modulekit/JVModuleServiceBlueprint.h"
#include "platform/foundation/NSObject.h"

class JVModuleServiceManager : public NSObject, public JVModuleServiceBlueprint {
    JV_CLASS(JVModuleServiceManager, NSObject)
public:
    static std::shared_ptr<JVModuleServiceManager> oneInstance();
    // Start over (tests and the start-up benchmark).
    static void resetSharedInstance();

    void registService(const JVModuleServiceInfo& info) override;
    void unregistServiceOfProtocol(std::string_view protocol) override;
    std::shared_ptr<NSObject> serviceOfProtocol(std::string_view protocol) override;
    std::optional<JVModuleServiceInfo> serviceInfoOfProtocol(std::string_view protocol) const override;
    std::shared_ptr<NSObject> implOfModuleClass(std::string_view className) override;
    void releaseImplOfModuelClass(std::string_view className) override;
    std::shared_ptr<NSObject> singleInstanceOfClass(std::string_view className);

private:
    std::shared_ptr<NSObject> createInstance(const std::string& className);
    // Whether waiting for `className` would wait, through other creating
    // threads, for this very thread. Under m_cacheLock.
    bool waitWouldCloseARing(const std::string& className) const;

    mutable std::shared_mutex m_servicesLock;
    std::map<std::string, JVModuleServiceInfo, std::less<>> m_servicesMapping;

    std::mutex m_cacheLock;
    std::condition_variable m_created;
    std::map<std::string, std::shared_ptr<NSObject>, std::less<>> m_singleInstanceCache;
    // Classes being created now, with the creating thread.
    std::map<std::string, std::thread::id, std::less<>> m_creating;
    // Threads waiting for another thread's creation, with the class.
    std::map<std::thread::id, std::string> m_waitingFor;
};
