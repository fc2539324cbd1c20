#include "tools/cloud/CloudAnalyticsCalls.h"

#include <map>
#include <mutex>

#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::map<const LocalCloud*, std::vector<CloudAnalyticsCalls::Record>>& kept()
{
    static std::map<const LocalCloud*, std::vector<CloudAnalyticsCalls::Record>> records;
    return records;
}

} // namespace

void CloudAnalyticsCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(lock());
        kept()[&cloud] = {};
    }
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(lock());
        kept().erase(key);
    });
    LocalCloud* self = &cloud;
    cloud.registerApi(kApiName, CloudApiEntry { { "1.0" }, false, [self](CloudCallContext& call) {
        const Value& data = call.params["data"];
        auto list = data.isString() ? Value::fromJSON(data.stringValue()) : Result<Value>(data);
        if (!list || !list->isArray())
            return CloudReply::error("PARAM_ERROR", "data must be a JSON array of records");
        for (const auto& r : list->arrayValue())
            if (!r.isDictionary() || !r["event"].isString() || !r["eventID"].isString())
                return CloudReply::error("PARAM_ERROR", "every record needs an event and an eventID");
        std::string uid = call.session ? call.session->uid : std::string();
        // The store keeps them past the run, one per account and event id, so
        // a batch sent again after a lost answer is kept once.
        for (const auto& r : list->arrayValue()) {
            Value stored = Value::dict({ { "uid", uid }, { "session", r["infos"]["session"].stringValue() }, { "record", r } });
            if (auto put = self->store().putDocument(kStoreKind, uid + "/" + r["eventID"].stringValue(), stored); !put)
                return CloudReply::error("SYSTEM_ERROR", put.error().message());
        }
        std::lock_guard guard(lock());
        auto& records = kept()[self];
        for (const auto& r : list->arrayValue())
            records.push_back(Record { uid, r["infos"]["session"].stringValue(), r });
        if (records.size() > kMaxRecords)
            records.erase(records.begin(), records.begin() + std::ptrdiff_t(records.size() - kMaxRecords));
        return CloudReply::ok(Value(true));
    } });
}

std::vector<CloudAnalyticsCalls::Record> CloudAnalyticsCalls::records(LocalCloud& cloud)
{
    std::lock_guard guard(lock());
    return kept()[&cloud];
}

void CloudAnalyticsCalls::clear(LocalCloud& cloud)
{
    std::lock_guard guard(lock());
    kept()[&cloud].clear();
}
