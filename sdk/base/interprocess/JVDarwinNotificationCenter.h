#pragma once
// JVDarwinNotificationCenter: named notifications between the app and its
// extensions. A post reaches every process that observes the name, the
// poster included, and is re-posted there as an ordinary local notification
// of the same name. Only the name crosses: no object, no user info.
//
//   auto center = JVDarwinNotificationCenter::defaultCenter();
//   center->addObserver(self, "kNotificationUserSynchronize", [](const NSNotification&) { reload(); });
//   center->postNotificationName("kNotificationUserSynchronize");
//
// The carrier is a folder shared by the processes (the app group's
// container when one is configured, else the data root's tmp folder): a
// post drops a small file naming the notification, and every centre looks
// for new files every kPollInterval seconds on its own serial queue, so
// observers run there, not on the main thread.
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"

inline constexpr const char* JVDarwinNotificationName = "JVDarwinNotificationName";
inline constexpr const char* JVDarwinNotificationUserInfoKey = "JVDarwinNotificationUserInfoKey";

class JVDarwinNotificationCenter : public std::enable_shared_from_this<JVDarwinNotificationCenter> {
public:
    static constexpr double kPollInterval = 0.25;
    // Carrier files older than this are removed by whichever centre sees them.
    static constexpr double kFileLifetime = 60.0;

    static std::shared_ptr<JVDarwinNotificationCenter> defaultCenter();

    template<class Owner>
    void addObserver(const std::shared_ptr<Owner>& observer, const std::string& name, NSNotificationCenter::Callback callback)
    {
        NSNotificationCenter::defaultCenter().addObserver(observer, name, std::move(callback));
        registerName(name);
    }
    void postNotificationName(const std::string& name);
    // Local delivery stops; the centre keeps receiving the name for others.
    void removeObserver(const void* observer, const std::string& name = {});

    // The folder the carrier files go to (tests).
    std::string carrierDirectory() const;

    // A centre of its own (tests play a second process with it); `directory`
    // empty means the shared default.
    explicit JVDarwinNotificationCenter(std::string directory = {});
    ~JVDarwinNotificationCenter();

private:
    void registerName(const std::string& name);
    void start();
    void poll();
    // The plain-function callback of the carrier: one received name.
    void didReceiveDarwinNotification(const std::string& name);

    mutable std::mutex m_lock;
    std::string m_directory;
    std::set<std::string> m_names;
    std::set<std::string> m_seenFiles;
    bool m_started { false };
    std::shared_ptr<DispatchQueue> m_queue;
    std::shared_ptr<NSTimer> m_timer;
    // Observes and sends this centre's own carrier notifications.
    std::shared_ptr<NSObject> m_observerToken { std::make_shared<NSObject>() };
};
