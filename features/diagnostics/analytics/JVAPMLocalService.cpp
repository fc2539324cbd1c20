/*
 * Routes each record by its event name's suffix towards storage in the Origin table. Timed events
 * gather in m_unfinished under their event ID until a finish record merges them, while batched
 * items gather in the Request table, so they do not depend on this object's memory. Finished,
 * batched, auto-track and plain records all end in commitModel, which inserts the row and may
 * force an upload.
 */
#include "features/diagnostics/analytics/JVAPMLocalService.h"

#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMKinds.h"
#include "features/diagnostics/analytics/JVAPMRemoteService.h"
#include "features/diagnostics/analytics/JVAPMStore.h"

using Table = JVAPMStore::Table;

JVAPMLocalService& JVAPMLocalService::defaultService()
{
    static auto* service = new JVAPMLocalService;
    return *service;
}

void JVAPMLocalService::registerSignals()
{
    // A stop drops the timed events still open in memory; batches waiting in the Request table are
    // not touched.
    JVAPM::willStopSignal([](const Value&) { defaultService().discardUnfinishedModels(); });
    JVAPM::didSendSignal([](const Value& record) { defaultService().handleAPMEvent(record); });
    JVAPM::appWillResignActiveSignal([] {});
}

void JVAPMLocalService::handleAPMEvent(const Value& record)
{
    JVAPMModel model = JVAPMModel::fromRecord(record);
    const std::string& name = model.event;
    if (JVAPMKind::has(name, JVAPMKind::kStart))
        handleStartEvent(model);
    else if (JVAPMKind::has(name, JVAPMKind::kFinish))
        handleFinishEvent(model);
    else if (JVAPMKind::has(name, JVAPMKind::kTrack))
        handleTrackEvent(model);
    else if (JVAPMKind::has(name, JVAPMKind::kCompress))
        handleCompressEvent(model);
    else if (JVAPMKind::has(name, JVAPMKind::kAutoTrack))
        commitAutoTrackEvent(std::move(model));
    else
        commitModel(model);
}

void JVAPMLocalService::handleStartEvent(const JVAPMModel& model)
{
    if (model.eventID.empty() || jv_apm_isBlankString(JVAPMKind::strip(model.event, JVAPMKind::kStart)))
        return;
    // A second start with the same ID changes nothing, so the first start's timestamp and
    // attributes stand.
    m_unfinished.try_emplace(model.eventID, std::vector<JVAPMModel> { model });
}

// A step joins its open timed event if there is one. Otherwise it is folded into the Origin row
// with the same ID, and without such a row it is dropped.
void JVAPMLocalService::handleTrackEvent(const JVAPMModel& model)
{
    auto found = m_unfinished.find(model.eventID);
    if (found != m_unfinished.end() && !found->second.empty()) {
        found->second.push_back(model);
        return;
    }
    auto store = JVAPMStore::shared();
    auto stored = store->get(Table::Origin, model.eventID);
    if (!stored)
        return;
    Value attributes = stored->attributes.isDictionary() ? stored->attributes : Value::dict();
    // The step's values win: a stored {a: 1, b: 2} with a step {b: 3} becomes {a: 1, b: 3}.
    for (const auto& [k, v] : model.attributes.dictionaryValue())
        attributes.set(k, v);
    stored->attributes = attributes;
    store->update(Table::Origin, *stored);
}

// Needs an open event with the same ID; a finish without one is ignored.
void JVAPMLocalService::handleFinishEvent(const JVAPMModel& model)
{
    if (model.eventID.empty())
        return;
    auto found = m_unfinished.find(model.eventID);
    if (found == m_unfinished.end() || found->second.empty())
        return;
    bool hasStart = false;
    for (const auto& m : found->second)
        hasStart = hasStart || JVAPMKind::has(m.event, JVAPMKind::kStart);
    std::string base = JVAPMKind::strip(model.event, JVAPMKind::kFinish);
    if (!hasStart || jv_apm_isBlankString(base))
        return;
    found->second.push_back(model);
    auto merged = JVAPMModel::merge(found->second);
    // Erased before the filter is asked, so a refused event is gone for good and a repeated finish
    // finds nothing. The merged record is a separate object and survives this.
    m_unfinished.erase(found);
    if (!merged)
        return;
    auto filter = JVAPM::configuration().dataFilterForEvent(base);
    if (!filter || filter(*merged))
        commitModel(*merged);
}

// With a limit of 3, the first item creates the Request row, the second makes the list 2 long and
// updates it, and the third makes it 3, which closes the batch and calls the handler with the
// count and the list.
void JVAPMLocalService::handleCompressEvent(const JVAPMModel& model)
{
    auto store = JVAPMStore::shared();
    auto open = store->get(Table::Request, model.eventID);
    Value attributes = model.attributes.isDictionary() ? model.attributes : Value::dict();
    Value item = attributes["data"];
    Value params = attributes["dataParams"];
    std::int64_t limit = params["limit"].intValue();
    auto handler = params["handler"].objectAs<JVAPMUnpackHandler>();
    // The limit and handler serve this call only and are kept out of the stored row; each item
    // must bring its own.
    attributes.remove("dataParams");

    if (!open) {
        JVAPMModel first = model;
        first.attributes = Value::dict({ { "data", item }, { "dataList", Value::array({ item }) } });
        store->insert(Table::Request, first);
        return;
    }
    Value list = open->attributes["dataList"].isArray() ? open->attributes["dataList"] : Value::array();
    list.append(item);
    if (std::int64_t(list.count()) < limit) {
        attributes.set("data", item);
        attributes.set("dataList", list);
        open->attributes = attributes;
        open->infos = model.infos;
        store->update(Table::Request, *open);
        return;
    }
    // A full batch without a handler keeps its items as they came.
    Value closed = handler ? (*handler)(std::int64_t(list.count()), list) : Value();
    // Also covers a handler that returns something other than a dictionary.
    if (!closed.isDictionary())
        closed = Value::dict({ { "dataList", list } });
    JVAPMModel batch = *open;
    batch.attributes = closed;
    batch.event = JVAPMKind::strip(batch.event, JVAPMKind::kCompress);
    // The committed record gets an ID derived from the batch's ID, while the Request row is still
    // found under the original one.
    batch.eventID = jv_apm_identifierWithStr(open->eventID);
    commitModel(batch);
    // Removed last, so the items stay in the Request table until the finished batch has been
    // passed on. The next item with this ID opens a new batch.
    store->remove(Table::Request, model.eventID);
}

void JVAPMLocalService::commitAutoTrackEvent(JVAPMModel model)
{
    model.event = JVAPMKind::strip(model.event, JVAPMKind::kAutoTrack);
    commitModel(model);
}

void JVAPMLocalService::commitModel(const JVAPMModel& model)
{
    auto store = JVAPMStore::shared();
    store->insert(Table::Origin, model);
    // Already on the APM thread: the upload starts before the next record.
    if (store->count(Table::Origin) >= kUploadRows)
        JVAPMRemoteService::forceUploadOnAPMThread();
}

void JVAPMLocalService::discardUnfinishedModels()
{
    m_unfinished.clear();
}

// Age counts from the start record, not the latest step. A start at 10000 is kept at 130000 and
// dropped at 130001.
void JVAPMLocalService::runEventGC()
{
    std::uint64_t now = JVAPM::currentTimestamp();
    std::erase_if(m_unfinished, [now](const auto& entry) {
        for (const auto& m : entry.second)
            if (JVAPMKind::has(m.event, JVAPMKind::kStart))
                return now > m.timestamp && now - m.timestamp > kUnfinishedLifetimeMs;
        return false;
    });
}
