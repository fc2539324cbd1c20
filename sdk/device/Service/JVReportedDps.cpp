#include "sdk/device/Service/JVReportedDps.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"

JVReportedDps& JVReportedDps::shared()
{
    // Never destroyed: a worker still reporting at exit finds it whole.
    static auto* instance = new JVReportedDps;
    return *instance;
}

JVReportedDps::Mark JVReportedDps::mark() const
{
    std::lock_guard guard(m_lock);
    return m_turn;
}

void JVReportedDps::note(const std::string& devId, const Value& dps, const std::function<void()>& apply)
{
    std::lock_guard guard(m_lock);
    if (apply)
        apply();
    if (devId.empty() || !dps.isDictionary() || dps.isEmpty())
        return;
    Mark turn = ++m_turn;
    auto& points = m_reported[devId];
    for (const auto& [id, value] : dps.dictionaryValue())
        points[id] = turn;
}

void JVReportedDps::noteOnline(JarvoSmartDeviceModel& held, bool online) { noteWord(held, online, true); }

void JVReportedDps::noteListedOnline(JarvoSmartDeviceModel& held, bool online) { noteWord(held, online, false); }

void JVReportedDps::noteWord(JarvoSmartDeviceModel& held, bool online, bool own)
{
    std::lock_guard guard(m_lock);
    if (own)
        layOnline(held, online);
    else
        held.setIsOnline(online);
    if (!held.devId().empty())
        m_online[held.devId()] = { ++m_turn, online, own };
}

void JVReportedDps::layOnline(JarvoSmartDeviceModel& device, bool online)
{
    if (device.deviceType() == 6 && device.capabilityIsSupport(0))
        device.setWifiModuleOnline(online);
    device.setIsOnline(online);
}

bool JVReportedDps::keepNewer(Mark since, const JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& fresh) const
{
    if (since == kLatest || &held == &fresh)
        return false;
    std::lock_guard guard(m_lock);
    return layNewer(since, held, fresh);
}

void JVReportedDps::refresh(Mark since, JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& copy) const
{
    if (&held == &copy)
        return;
    std::lock_guard guard(m_lock);
    if (since != kLatest)
        layNewer(since, held, copy);
    held.setDps(copy.dps());
}

bool JVReportedDps::layNewer(Mark since, const JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& fresh) const
{
    bool kept = false;
    if (auto word = m_online.find(held.devId()); word != m_online.end() && word->second.turn > since) {
        if (word->second.own)
            layOnline(fresh, word->second.online);
        else
            fresh.setIsOnline(word->second.online);
        kept = true;
    }
    auto device = m_reported.find(held.devId());
    if (device == m_reported.end())
        return kept;
    Value reported = held.dps();
    if (!reported.isDictionary())
        return kept;
    Value dps = fresh.dps();
    if (!dps.isDictionary())
        dps = Value::dict();
    bool keptPoint = false;
    for (const auto& [id, turn] : device->second) {
        if (turn <= since || !reported.contains(id))
            continue;
        dps.set(id, reported[id]);
        keptPoint = true;
    }
    if (keptPoint)
        fresh.setDps(std::move(dps));
    return kept || keptPoint;
}

void JVReportedDps::clear()
{
    std::lock_guard guard(m_lock);
    m_reported.clear();
    m_online.clear();
}
