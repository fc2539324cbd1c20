#include "sdk/ble/kit/JVBLEReportService.h"

#include <algorithm>

#include "platform/foundation/AwaitedAnswer.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDpFilterService.h"

std::shared_ptr<JVBLEDPDataCache> JVBLEDPDataCache::sharedInstance()
{
    static auto& shared = *new auto(std::make_shared<JVBLEDPDataCache>());
    return shared;
}

void JVBLEDPDataCache::restoreDataWithDevId(const std::string& devId, const Value& dps, const Value& dpsTime)
{
    if (devId.empty() || !dps.isDictionary())
        return;
    std::lock_guard guard(m_lock);
    m_entries.push_back({ devId, dps, dpsTime, m_nextSerial++, false });
}

std::optional<JVBLEDPDataCache::Entry> JVBLEDPDataCache::claimOldestWithDevId(const std::string& devId)
{
    std::lock_guard guard(m_lock);
    auto oldest = std::ranges::find(m_entries, devId, &Entry::devId);
    if (oldest == m_entries.end() || oldest->inFlight)
        return std::nullopt;
    oldest->inFlight = true;
    return *oldest;
}

void JVBLEDPDataCache::settle(std::uint64_t serial, bool taken)
{
    std::lock_guard guard(m_lock);
    auto entry = std::ranges::find(m_entries, serial, &Entry::serial);
    if (entry == m_entries.end())
        return;
    if (taken)
        m_entries.erase(entry);
    else
        entry->inFlight = false;
}

std::size_t JVBLEDPDataCache::count() const
{
    std::lock_guard guard(m_lock);
    return m_entries.size();
}

void JVBLEDPDataCache::clear()
{
    std::lock_guard guard(m_lock);
    m_entries.clear();
}

JVBLEReportService::JVBLEReportService(std::string devId)
    : m_devId(std::move(devId))
    , m_queue(DispatchQueue::serial("JVBLEReportService_" + m_devId))
    , m_request(std::make_shared<JarvoSmartRequest>())
{
}

const JarvoSmartSchemaModel* JVBLEReportService::getSchemaModel(const std::string& dpId,
    const std::vector<JarvoSmartSchemaModel>& schemaArray)
{
    for (const auto& s : schemaArray)
        if (s.dpId == dpId)
            return &s;
    return nullptr;
}

void JVBLEReportService::reportDps(const Value& dps, const Value& dpsTime, std::function<void()> completion)
{
    auto self = shared_from_this();
    m_queue->async([self, dps, dpsTime, completion] {
        auto device = JarvoSmartDevice::deviceWithDeviceId(self->m_devId);
        auto model = device ? device->deviceModel() : nullptr;
        if (!dps.isDictionary() || !model)
            return;
        std::optional<NSError> error;
        const auto schemas = model->schemaArray();
        Value filtered = JVDpFilterService::filter(dps, self->m_devId, schemas, false, &error);
        if (!filtered.isDictionary())
            filtered = Value::dict();
        std::vector<std::string> raw;
        for (const auto& [id, value] : filtered.dictionaryValue())
            if (const auto* schema = getSchemaModel(id, schemas); schema && schema->type == "raw")
                raw.push_back(id);
        // Raw points reach the cloud as the device sent them.
        for (const auto& id : raw)
            filtered.set(id, dps[id]);
        // The cloud is back: what it missed goes now, in order.
        if (self->reportToServer(filtered, dpsTime))
            self->replayKeptReports();
        if (completion)
            DispatchQueue::main()->async(completion);
    });
}

bool JVBLEReportService::reportToServer(const Value& dps, const Value& dpsTime)
{
    Value post = Value::dict({ { "devId", m_devId }, { "dps", dps } });
    if (!dpsTime.isNil() && !dpsTime.isNull())
        post.set("dpsTime", dpsTime);
    auto answer = std::make_shared<AwaitedAnswer<bool>>();
    std::string devId = m_devId;
    m_request->requestWithApiName("jarvo.m.device.dp.report", post, "1.0",
        [answer](const Value&) { answer->give(true); },
        [answer, devId, dps, dpsTime](const NSError&) {
            JVBLEDPDataCache::sharedInstance()->restoreDataWithDevId(devId, dps, dpsTime);
            answer->give(false);
        });
    return answer->waitFor(kReportWaitSeconds).value_or(false);
}

void JVBLEReportService::replayKeptReports()
{
    auto cache = JVBLEDPDataCache::sharedInstance();
    while (auto kept = cache->claimOldestWithDevId(m_devId))
        if (!replayToServer(*kept))
            break;
}

bool JVBLEReportService::replayToServer(const JVBLEDPDataCache::Entry& kept)
{
    Value post = Value::dict({ { "devId", m_devId }, { "dps", kept.dps } });
    if (!kept.dpsTime.isNil() && !kept.dpsTime.isNull())
        post.set("dpsTime", kept.dpsTime);
    auto answer = std::make_shared<AwaitedAnswer<bool>>();
    std::uint64_t serial = kept.serial;
    // The report stays in the cache until the cloud's answer settles it,
    // also one that comes after the wait gave up.
    m_request->requestWithApiName("jarvo.m.device.dp.report", post, "1.0",
        [answer, serial](const Value&) {
            JVBLEDPDataCache::sharedInstance()->settle(serial, true);
            answer->give(true);
        },
        [answer, serial](const NSError&) {
            JVBLEDPDataCache::sharedInstance()->settle(serial, false);
            answer->give(false);
        });
    return answer->waitFor(kReportWaitSeconds).value_or(false);
}

void JVBLEReportService::reportVirtualDeviceDps(const Value& dps)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model || !dps.isDictionary())
        return;
    Value kept = Value::dict();
    const auto schemas = model->schemaArray();
    for (const auto& [id, value] : dps.dictionaryValue()) {
        const auto* schema = getSchemaModel(id, schemas);
        if (!schema)
            continue;
        if (!value.isNull() && schema->mode == "wr")
            continue;
        kept.set(id, value);
    }
    // Analytics' type 6: a virtual device's answer to a publish.
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(m_devId, 6, "", kept, Value());
    reportDps(kept, Value(), nullptr);
    JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(m_devId, m_devId, kept, true);
}
