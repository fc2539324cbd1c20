// The quick-provisioning part of an activation run: the run's quick devices
// go to one quick activator before the standard ones, and every device it
// confirms is registered like a standard one, without a device key.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"

#define QUICK_RUN_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::string JarvoSmartSIGMeshActivator::quickVersionText(const std::string& hexText)
{
    auto bytes = hexDecode(hexText);
    if (!bytes || bytes->empty())
        return hexText;
    std::string text;
    for (std::uint8_t b : *bytes) {
        if (b < '0' || b > '9')
            return hexText;
        if (!text.empty())
            text.push_back('.');
        text.push_back(char(b));
    }
    return text;
}

void JarvoSmartSIGMeshActivator::startQuick()
{
    QUICK_RUN_LOG(1, "[ACTIVATOR]: now start quick activator for %zu device(s)", m_quick.size());
    m_quickActivator = JarvoSmartSIGMeshQuickActivator::create(m_agent, m_stateManager, m_scheduler);
    m_quickActivator->setDelegate(weak_from_this());
    m_quickActivator->addDevList(std::move(m_quick));
    m_quick.clear();
    m_quickActivator->startActivator();
}

void JarvoSmartSIGMeshActivator::activator_registDeviceWithNodeIds(std::size_t count,
    JarvoSmartSIGMeshQuickActivatorDelegate::AddressAnswer answer)
{
    auto owner = m_owner.lock();
    if (!owner || count == 0) {
        answer(std::unexpected(NSError("number is invalid", 0, "number is invalid")));
        return;
    }
    owner->fetchNodeAddresses(count, std::move(answer));
}

void JarvoSmartSIGMeshActivator::activator_didCompleteDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
    const std::string& version, bool isFK)
{
    if (!m_running)
        return;
    JarvoSmartSIGMeshDiscoverDeviceInfo device = info;
    // Its attempt is one event, ended by the cloud's answer as a standard one's.
    if (auto began = m_quickActivator ? m_quickActivator->freeDate() : std::nullopt)
        m_events[device.mac].setFreeDate(*began);
    Value extend = device.extendInfo.isDictionary() ? device.extendInfo : Value::dict();
    extend.set("version", quickVersionText(version));
    extend.set("isFK", isFK);
    device.extendInfo = extend;
    registerDevice(device, "", device.nodeId);
}

void JarvoSmartSIGMeshActivator::activator_didFailToActivateDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
    const NSError& error)
{
    if (!m_running)
        return;
    // A device of a batch on the air failed at a step; one whose address
    // never came had no attempt.
    if (auto began = m_quickActivator ? m_quickActivator->freeDate() : std::nullopt) {
        m_events[info.mac].setFreeDate(*began);
        logEnd(info.mac, error, stepForError(error.code()));
    }
    if (auto owner = m_owner.lock())
        owner->activatorDidFail(info, error);
}

void JarvoSmartSIGMeshActivator::activatorDidFinishAllDevice()
{
    if (!m_running)
        return;
    // The quick activator is still on the stack: it goes once its call returned.
    if (auto ended = std::move(m_quickActivator))
        DispatchQueue::main()->async([ended] {});
    // Now the standard devices, if any.
    nextLater();
}
