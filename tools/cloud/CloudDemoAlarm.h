#pragma once
// CloudDemoAlarm: a security alarm the demo plays once per run, so the
// alarm card and the push road can be seen at the run command: `delay`
// seconds after the demo account's phone first registers its push token,
// the demo's kitchen plug raises "Kitchen plug overloaded" (CloudAlarms:
// the message, its push and protocol 802). kalvorcloud starts it when
// JV_CLOUD_DEMO_ALARM names the delay; by default there is none.
//
//   auto alarm = CloudDemoAlarm::start(cloud, uid, 3.0);   // stops when destroyed
//
// Thread-safety: a thread of its own waits out the delay; destroying the
// object stops it before the cloud goes.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class LocalCloud;

class CloudDemoAlarm {
public:
    static constexpr const char* kDevice = "demo-plug-0001";
    static constexpr const char* kTitle = "Kitchen plug overloaded";
    static constexpr const char* kEvent = "Overload";

    static std::unique_ptr<CloudDemoAlarm> start(LocalCloud& cloud, std::string uid, double delay);
    ~CloudDemoAlarm();

    CloudDemoAlarm(LocalCloud& cloud, std::string uid, double delay);

private:
    void armed();

    LocalCloud& m_cloud;
    std::string m_uid;
    double m_delay;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_armed { false };
    bool m_stopping { false };
    std::thread m_thread;
};
