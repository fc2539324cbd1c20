#include "tools/cloud/CloudDpSyncCalls.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

CloudReply syncNotExists() { return CloudReply::error("NOT_EXISTS", "no such device"); }
CloudReply syncParam(const std::string& what) { return CloudReply::error("PARAM_ERROR", what); }

std::mutex& syncLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string> syncSplit(const std::string& text)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty())
            ids.push_back(id);
        if (comma == std::string::npos)
            return ids;
        start = comma + 1;
    }
}

std::string syncJoin(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

struct SyncCall {
    CloudCallContext& call;
    CloudHomeStore& homes;
    CloudLinkageStore& links;
    std::int64_t homeId;

    // A device of the call's home the caller sees.
    std::optional<CloudDevice> device(const std::string& devId) const
    {
        auto d = homes.visibleDevice(devId, call.session->uid);
        if (!d || d->homeId != homeId)
            return std::nullopt;
        return d;
    }
};

using Handler = std::function<CloudReply(SyncCall&)>;

void syncRegister(LocalCloud& cloud, const char* name, Handler handler)
{
    cloud.registerApi(name, CloudApiEntry { { "1.0" }, true, [handler](CloudCallContext& call) {
        CloudHomeStore homes(call.cloud.store());
        CloudLinkageStore links(call.cloud.store());
        std::int64_t homeId = call.common["gid"].intValue();
        if (homeId <= 0 || homes.roleOf(homeId, call.session->uid) == CloudHomeStore::Role::None)
            return syncParam("a home the caller belongs to (\"gid\") is needed");
        SyncCall sync { call, homes, links, homeId };
        return handler(sync);
    } });
}

} // namespace

void CloudDpSyncCalls::registerInto(LocalCloud& cloud)
{
    syncRegister(cloud, "jarvo.m.linkage.dev.sync.list", [](SyncCall& s) {
        std::string mainId = s.call.params["devId"].stringValue();
        if (!s.device(mainId))
            return syncNotExists();
        Value list = Value::array();
        for (const CloudDevice& d : s.homes.devicesSeenIn(s.homeId, s.call.session->uid)) {
            if (d.devId == mainId || s.links.syncPointsOf(d).empty())
                continue;
            // Linked already (here or elsewhere), or a main itself.
            auto link = s.links.linkOf(d.devId);
            bool taken = link.has_value() || !s.links.linksOfMain(d.devId).empty();
            list.append(Value::dict({ { "devId", d.devId }, { "parentId", link ? (*link)["parentId"] : Value(mainId) },
                { "isRelate", taken } }));
        }
        return CloudReply::ok(list);
    });

    syncRegister(cloud, "jarvo.m.linkage.dev.sync.query", [](SyncCall& s) {
        std::string devId = s.call.params["devId"].stringValue();
        if (!s.device(devId))
            return syncNotExists();
        std::string mainId = devId;
        if (auto link = s.links.linkOf(devId))
            mainId = (*link)["parentId"].stringValue();
        Value list = Value::array();
        for (const Value& link : s.links.linksOfMain(mainId))
            list.append(Value::dict({ { "devId", link["devId"] }, { "parentId", link["parentId"] } }));
        return CloudReply::ok(list);
    });

    syncRegister(cloud, "jarvo.m.linkage.dev.sync.save", [](SyncCall& s) {
        std::string mainId = s.call.params["devId"].stringValue();
        auto ids = syncSplit(s.call.params["entityIds"].stringValue());
        if (!s.device(mainId))
            return syncNotExists();
        if (ids.empty())
            return syncParam("\"entityIds\" names the devices to link");
        std::lock_guard guard(syncLock());
        if (s.links.linkOf(mainId))
            return CloudReply::error("SYNC_MAIN_IS_LINKED", "a linked device cannot be a main device");
        std::set<std::string> seen;
        for (const std::string& id : ids) {
            if (!s.device(id))
                return syncNotExists();
            if (id == mainId || !seen.insert(id).second)
                return syncParam("each device is linked once, and not to itself");
            if (s.links.linkOf(id) || !s.links.linksOfMain(id).empty())
                return CloudReply::error("SYNC_DEVICE_TAKEN", "the device is linked already");
        }
        auto existing = s.links.linksOfMain(mainId);
        if (existing.size() + ids.size() > CloudLinkageStore::kSyncLimit)
            return CloudReply::error("SYNC_LIMIT", "a main device links at most 3 devices");
        // After every earlier link of the main, even within the same
        // millisecond: the links keep the order they were made in.
        std::int64_t at = std::int64_t(s.call.now * 1000);
        if (!existing.empty())
            at = std::max(at, existing.back()["at"].intValue() + 1);
        for (const std::string& id : ids)
            if (auto put = s.links.putLink(Value::dict({ { "devId", id }, { "parentId", mainId }, { "dpIdMap", Value::dict() },
                    { "at", at + std::int64_t(&id - &ids[0]) } }));
                !put)
                return CloudReply::error("JARVO_COMMON_ERROR", put.error().message());
        return CloudReply::ok(true);
    });

    syncRegister(cloud, "jarvo.m.linkage.dev.sync.del", [](SyncCall& s) {
        auto ids = syncSplit(s.call.params["devIds"].stringValue());
        if (ids.empty())
            return syncParam("\"devIds\" names the linked devices");
        std::lock_guard guard(syncLock());
        for (const std::string& id : ids)
            if (!s.device(id) || !s.links.linkOf(id))
                return syncNotExists();
        for (const std::string& id : ids)
            (void)s.links.removeLink(id);
        return CloudReply::ok(true);
    });

    // The link between the call's main and linked device, when both are seen.
    auto linkOf = [](SyncCall& s) -> std::optional<Value> {
        std::string mainId = s.call.params["devId"].stringValue(), linkedId = s.call.params["entityId"].stringValue();
        if (!s.device(mainId) || !s.device(linkedId))
            return std::nullopt;
        auto link = s.links.linkOf(linkedId);
        if (!link || (*link)["parentId"].stringValue() != mainId)
            return std::nullopt;
        return link;
    };

    syncRegister(cloud, "jarvo.m.linkage.dev.sync.dp.query", [linkOf](SyncCall& s) {
        auto link = linkOf(s);
        if (!link)
            return CloudReply::error("NOT_EXISTS", "no such link");
        auto main = s.call.cloud.store().device((*link)["parentId"].stringValue());
        auto linked = s.call.cloud.store().device((*link)["devId"].stringValue());
        return CloudReply::ok(Value::dict({ { "dpIds", syncJoin(main ? s.links.syncPointsOf(*main) : std::vector<std::string> {}) },
            { "subDpIds", syncJoin(linked ? s.links.syncPointsOf(*linked) : std::vector<std::string> {}) },
            { "dpIdMap", (*link)["dpIdMap"].toJSON() } }));
    });

    syncRegister(cloud, "jarvo.m.linkage.dev.sync.dp.save", [linkOf](SyncCall& s) {
        auto pairs = Value::fromJSON(s.call.params["dpJSON"].stringValue());
        if (!pairs || !pairs->isDictionary())
            return syncParam("\"dpJSON\" must be a JSON object text");
        std::lock_guard guard(syncLock());
        auto link = linkOf(s);
        if (!link)
            return CloudReply::error("NOT_EXISTS", "no such link");
        auto main = s.call.cloud.store().device((*link)["parentId"].stringValue());
        auto linked = s.call.cloud.store().device((*link)["devId"].stringValue());
        auto mainPoints = s.links.syncPointsOf(*main), linkedPoints = s.links.syncPointsOf(*linked);
        auto has = [](const std::vector<std::string>& points, const std::string& id) {
            return std::find(points.begin(), points.end(), id) != points.end();
        };
        std::set<std::string> partners;
        for (const auto& [linkedDp, mainDp] : pairs->dictionaryValue()) {
            if (!mainDp.isString() || !has(linkedPoints, linkedDp) || !has(mainPoints, mainDp.stringValue()))
                return CloudReply::error("SYNC_DP_INVALID", "a pair joins offered points of the two devices, as texts");
            if (!partners.insert(mainDp.stringValue()).second)
                return CloudReply::error("SYNC_DP_INVALID", "a point of the main device pairs with one point at most");
        }
        link->set("dpIdMap", *pairs);
        if (auto put = s.links.putLink(*link); !put)
            return CloudReply::error("JARVO_COMMON_ERROR", put.error().message());
        return CloudReply::ok(true);
    });
}
