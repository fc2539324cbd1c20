/*
 * Registers the call that stores a new order of a home's dashboard readings. The handler checks
 * the home, then the caller's role, then the ids, and leaves the order itself to the shared
 * readings object. A caller without the right to sort gets the permission error even when the ids
 * are malformed too.
 */
#include "tools/cloud/CloudDashboardSortCall.h"

#include <vector>

#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/LocalCloud.h"

void registerDashboardSort(LocalCloud& cloud, std::weak_ptr<CloudHomeScreenCalls> readings)
{
    cloud.registerApi("jarvo.m.location.dashboard.sort", CloudApiEntry { { "1.0" }, true, [readings](CloudCallContext& call) {
        // The weak pointer doesn't keep the readings alive; the locked one holds them until this
        // call has answered.
        auto me = readings.lock();
        std::int64_t homeId = call.common["gid"].intValue();
        if (!me || homeId <= 0)
            return CloudReply::error("PARAM_ILLEGAL", "gid is required");
        auto role = CloudHomeStore(call.cloud.store()).roleOf(homeId, call.session->uid);
        // None is answered before the comparison with Admin, so that an outsider and a plain
        // member get different messages. The comparison relies on the order of the Role values.
        if (role == CloudHomeStore::Role::None)
            return CloudReply::error("NO_PERMISSION", "not a member of the home");
        if (role < CloudHomeStore::Role::Admin)
            return CloudReply::error("NO_PERMISSION", "only the home's administrators sort its dashboard");
        const Value& ids = call.params["ids"];
        if (!ids.isArray())
            return CloudReply::error("PARAM_ILLEGAL", "ids must be an array of reading ids");
        std::vector<std::int64_t> order;
        for (const auto& id : ids.arrayValue())
            order.push_back(id.intValue());
        // The whole list is handed over in one call, and a false result becomes the parameter
        // error.
        if (!me->reorderDashboard(homeId, order))
            return CloudReply::error("PARAM_ILLEGAL", "ids name a reading that is not the home's, or one twice");
        return CloudReply::ok(true);
    } });
}
