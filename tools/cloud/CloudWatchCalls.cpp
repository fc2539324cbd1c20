#include "tools/cloud/CloudWatchCalls.h"

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kWatchKind = "iwatch-show";

struct WatchTarget {
    std::int64_t homeId { 0 };
    std::int64_t type { 0 };
};

std::optional<CloudReply> watchTargetError(CloudCallContext& call, CloudHomeStore& homes, WatchTarget& target)
{
    const Value& gid = call.common["gid"];
    target.homeId = gid.isString() ? std::atoll(gid.stringValue().c_str()) : gid.intValue();
    target.type = call.params["type"].intValue();
    if (target.type != 1 && target.type != 2)
        return CloudReply::error("PARAM_ERROR", "type is 1 (devices) or 2 (scenes)");
    if (homes.roleOf(target.homeId, cloudUidOf(call)) == CloudHomeStore::Role::None)
        return CloudReply::error("HOME_NOT_EXIST", "no such home for this account");
    return std::nullopt;
}

std::string watchKey(const CloudCallContext& call, const WatchTarget& target)
{
    return cloudUidOf(call) + "/" + std::to_string(target.homeId) + "/" + std::to_string(target.type);
}

} // namespace

void CloudWatchCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.iwatch.show.save", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        WatchTarget target;
        if (auto error = watchTargetError(call, homes, target))
            return *error;
        auto ids = Value::fromJSON(call.params["bizIds"].stringValue());
        if (!ids || !ids->isArray() || ids->arrayValue().size() > kMaxIds)
            return CloudReply::error("PARAM_ERROR", "bizIds is the JSON text of an array of at most 200 ids");
        for (const auto& id : ids->arrayValue())
            if (!id.isString() || id.stringValue().empty() || id.stringValue().size() > 64)
                return CloudReply::error("PARAM_ERROR", "every id is a text of 1 to 64 characters");
        (void)call.cloud.store().putDocument(kWatchKind, watchKey(call, target), Value::dict({ { "ids", *ids } }));
        return CloudReply::ok(Value(true));
    });
    registerHomeStoreApi(cloud, "jarvo.m.iwatch.show.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        WatchTarget target;
        if (auto error = watchTargetError(call, homes, target))
            return *error;
        auto saved = call.cloud.store().document(kWatchKind, watchKey(call, target));
        return CloudReply::ok(saved ? (*saved)["ids"] : Value(""));
    });
}
