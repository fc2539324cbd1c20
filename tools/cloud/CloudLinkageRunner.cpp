#include "tools/cloud/CloudLinkageRunner.h"

#include <chrono>

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

CloudLinkageRunner::CloudLinkageRunner(LocalCloud& cloud)
    : m_cloud(cloud)
{
}

void CloudLinkageRunner::start()
{
    auto* publisher = m_cloud.publisher();
    if (!publisher)
        return;
    std::weak_ptr<CloudLinkageRunner> weak = weak_from_this();
    std::size_t id = publisher->addReportListener([weak](const std::string& devId, const Value& dps) {
        if (auto self = weak.lock())
            self->onReport(devId, dps);
    });
    std::lock_guard guard(m_lock);
    m_listener = id;
    m_stopping = false;
}

void CloudLinkageRunner::stop()
{
    std::size_t id = 0;
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        id = m_listener;
        m_listener = 0;
    }
    if (auto* publisher = m_cloud.publisher(); publisher && id)
        publisher->removeReportListener(id);
    std::unique_lock guard(m_lock);
    m_idle.wait(guard, [&] { return m_active == 0; });
}

Value CloudLinkageRunner::plannedFor(const std::string& devId, const Value& dps) const
{
    Value planned = Value::dict();
    if (!dps.isDictionary())
        return planned;
    CloudStore& store = m_cloud.store();
    CloudLinkageStore links(store);
    auto reporter = store.device(devId);
    if (!reporter)
        return planned;
    // Only what a device lacks is sent: the follower's own report then
    // plans nothing, and a chain ends.
    auto plan = [&](const std::string& target, const std::string& dp, const Value& value) {
        auto device = store.device(target);
        if (!device || device->homeId != reporter->homeId)
            return;
        if (target == devId ? dps[dp] == value : device->dps[dp] == value)
            return;
        Value points = planned[target].isDictionary() ? planned[target] : Value::dict();
        points.set(dp, value);
        planned.set(target, points);
    };
    for (const auto& [dp, value] : dps.dictionaryValue()) {
        if (value.isBool()) {
            auto group = links.groupWithKey(devId, dp);
            if (group && (*group)["enabled"].boolValue())
                for (const Value& m : (*group)["groupDetail"].arrayValue())
                    if (!(m["devId"].stringValue() == devId && m["dpId"].stringValue() == dp))
                        plan(m["devId"].stringValue(), m["dpId"].stringValue(), value);
        }
        // A linked device's point moves its main's partner, and back.
        if (auto link = links.linkOf(devId)) {
            const Value& partner = (*link)["dpIdMap"][dp];
            if (partner.isString())
                plan((*link)["parentId"].stringValue(), partner.stringValue(), value);
        }
        for (const Value& link : links.linksOfMain(devId))
            for (const auto& [linkedDp, mainDp] : link["dpIdMap"].dictionaryValue())
                if (mainDp.stringValue() == dp)
                    plan(link["devId"].stringValue(), linkedDp, value);
    }
    return planned;
}

void CloudLinkageRunner::onReport(const std::string& devId, const Value& dps)
{
    Value planned = plannedFor(devId, dps);
    for (const auto& [target, points] : planned.dictionaryValue()) {
        {
            std::lock_guard guard(m_lock);
            if (m_stopping)
                break;
            ++m_active;
        }
        std::weak_ptr<CloudLinkageRunner> weak = weak_from_this();
        // The send waits for the device's report, which arrives on the
        // thread that called us: it must not run here.
        DispatchQueue::global()->async([weak, from = devId, target = target, points = points] {
            if (auto self = weak.lock())
                self->send(from, target, points);
        });
    }
    std::lock_guard guard(m_lock);
    ++m_heard[devId];
}

std::size_t CloudLinkageRunner::heardCount(const std::string& devId) const
{
    std::lock_guard guard(m_lock);
    auto it = m_heard.find(devId);
    return it == m_heard.end() ? 0 : it->second;
}

void CloudLinkageRunner::send(const std::string& from, const std::string& devId, const Value& dps)
{
    std::string outcome = "ok";
    auto device = m_cloud.store().device(devId);
    auto* publisher = m_cloud.publisher();
    if (!device) {
        outcome = "NOT_EXISTS";
    } else if (!device->online) {
        outcome = "GW_OFFLINE";
    } else if (!publisher) {
        outcome = "NO_BROKER";
    } else {
        std::string pv = CloudHomeStore(m_cloud.store()).deviceJSON(*device)["moduleMap"]["wifi"]["pv"].stringValue();
        auto reported = publisher->sendCommand(*device, dps, pv.empty() ? "2.2" : pv);
        if (!reported)
            outcome = reported.error().code;
    }
    note(Value::dict({ { "from", from }, { "devId", devId }, { "dps", dps }, { "outcome", outcome } }));
    std::lock_guard guard(m_lock);
    --m_active;
    m_idle.notify_all();
}

void CloudLinkageRunner::note(const Value& line)
{
    std::lock_guard guard(m_lock);
    if (m_log.size() >= 1000)
        m_log.erase(m_log.begin());
    m_log.push_back(line);
}

std::vector<Value> CloudLinkageRunner::runLog() const
{
    std::lock_guard guard(m_lock);
    return m_log;
}

std::size_t CloudLinkageRunner::activeSends() const
{
    std::lock_guard guard(m_lock);
    return m_active;
}

bool CloudLinkageRunner::waitIdle(double seconds) const
{
    std::unique_lock guard(m_lock);
    return m_idle.wait_for(guard, std::chrono::duration<double>(seconds), [&] { return m_active == 0; });
}
