/*
 * Plays one alarm from a thread of its own. start() hooks token registration to armed(), which
 * wakes the thread; it then waits out the delay, raises the alarm and ends. The destructor
 * detaches the hook, then stops and joins the thread. m_armed and m_stopping carry these signals,
 * both guarded by m_lock.
 */
#include "tools/cloud/CloudDemoAlarm.h"

#include <chrono>
#include <cstdio>

#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/LocalCloud.h"

std::unique_ptr<CloudDemoAlarm> CloudDemoAlarm::start(LocalCloud& cloud, std::string uid, double delay)
{
    auto alarm = std::make_unique<CloudDemoAlarm>(cloud, std::move(uid), delay);
    CloudDemoAlarm* raw = alarm.get();
    cloud.pushes().setTokenRegisteredHook([raw, uid = raw->m_uid](const std::string& who) {
        if (who == uid)
            raw->armed();
    });
    return alarm;
}

CloudDemoAlarm::CloudDemoAlarm(LocalCloud& cloud, std::string uid, double delay)
    : m_cloud(cloud)
    , m_uid(std::move(uid))
    , m_delay(delay)
{
    m_thread = std::thread([this] {
        std::unique_lock lock(m_lock);
        // The predicate also covers a token registered before the thread gets here: m_armed is
        // then already true, so no wake-up is missed.
        m_wake.wait(lock, [this] { return m_armed || m_stopping; });
        if (m_stopping)
            return;
        // The program's own time: this plays a device, not a test.
        if (m_wake.wait_for(lock, std::chrono::duration<double>(m_delay), [this] { return m_stopping; }))
            return;
        // Released before the raise, so a registration arriving meanwhile does not block in
        // armed().
        lock.unlock();
        // The plug has no camera: its own picture stands in for a snapshot.
        std::string picture = CloudPictures::url(m_cloud, "device_plug.png");
        auto reached = CloudAlarms::raise(m_cloud, CloudAlarm { .devId = kDevice, .title = kTitle, .eventType = kEvent,
                                                       .pictures = picture, .icon = picture });
        std::fprintf(stderr, "kalvorcloud: the demo alarm \"%s\" reached %zu account(s)\n", kTitle, reached.size());
    });
}

void CloudDemoAlarm::armed()
{
    std::lock_guard guard(m_lock);
    m_armed = true;
    m_wake.notify_all();
}

CloudDemoAlarm::~CloudDemoAlarm()
{
    // The hook holds a raw pointer to this object, so it goes before anything is torn down.
    m_cloud.pushes().setTokenRegisteredHook(nullptr);
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
