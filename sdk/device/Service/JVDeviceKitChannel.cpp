/*
 * Keeps one replaceable channel pointer behind a mutex; while it is empty, callers get the shared
 * channel.
 */
#include "sdk/device/Service/JVDeviceKitChannel.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<JarvoSmartMQTTChannel>& g_channel()
{
    // Allocated once and never destroyed, so static destruction does not release the channel.
    static auto& held = *new std::shared_ptr<JarvoSmartMQTTChannel>();
    return held;
}
} // namespace

std::shared_ptr<JarvoSmartMQTTChannel> jvDeviceKitChannel()
{
    std::lock_guard l(g_lock);
    return g_channel() ? g_channel() : JarvoSmartMQTTChannel::sharedInstance();
}

void jvSetDeviceKitChannel(std::shared_ptr<JarvoSmartMQTTChannel> channel)
{
    std::lock_guard l(g_lock);
    g_channel() = std::move(channel);
}
