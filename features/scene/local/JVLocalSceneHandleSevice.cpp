/*
 * Puts a scene's nodes on their gateways or takes them off, and writes each outcome into the
 * caller's shared entries before running the block. A save first sends the data points and waits
 * for the devices to report them, then sceneStep sends the gateway commands; a delete starts at
 * sceneStep. Answers, lost commands and timers all lead to finish. m_state says which step may
 * act, m_serial turns away callbacks of an earlier run, and m_gateways records what each gateway
 * was sent and still owes.
 */
#include "features/scene/local/JVLocalSceneHandleSevice.h"

#include <algorithm>

#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/scene/Service/JVSceneService.h"

namespace {

constexpr const char* kModule = "JVSmartSceneModule";

void logLine(const std::string& text)
{
    // The text goes in as an argument, not as the format, since the logged JSON may contain
    // percent signs.
    JVLogger_impl(0, kModule, __FILE__, __func__, __LINE__, "%s", text.c_str());
}

// Each device's points, merged in list order: a later entry's value wins.
std::map<std::string, Value> pointsByDevice(const JVLocalSceneEntries& entries)
{
    std::map<std::string, Value> out;
    for (const auto& entry : entries) {
        // A device without points still gets an empty dictionary, so the comparison of two lists
        // can tell it from a device that is absent. Entries A {1: true} and A {1: false, 2: 5}
        // merge to A {1: false, 2: 5}.
        auto [it, added] = out.emplace(entry->devId, Value::dict());
        for (const auto& [id, value] : entry->dps.dictionaryValue())
            it->second.set(id, value);
    }
    return out;
}

void appendOnce(std::vector<std::string>& list, const std::string& value)
{
    // A linear search keeps the order of first appearance, which the node lists sent to a gateway
    // follow.
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

Value nodeList(const std::vector<std::string>& nodes)
{
    Value out = Value::array();
    for (const auto& node : nodes)
        out.append(node);
    return out;
}

// "action" as a number, or a text read as an integer.
std::int64_t actionOf(const Value& value)
{
    // Gateways' answers are matched against the integers in awaiting, so "1" and 1 must both
    // become 1.
    if (value.isString())
        return std::strtoll(value.stringValue().c_str(), nullptr, 10);
    return jv_int(value);
}

} // namespace

// By default the scene ids come from the cloud. sceneStep calls this once per run, with all
// gateways that have no id yet, and counts on one of the two blocks to end their wait before the
// scene timer does.
JVLocalSceneHandleSevice::JVLocalSceneHandleSevice()
    : m_allocate([](const std::vector<std::string>& gwIds, std::function<void(const Value&)> success,
                     std::function<void(const NSError&)> failure) {
        auto service = std::make_shared<JVSceneService>();
        // The service lives until its answer.
        service->getLocalSceneGroupWithGwIdList(gwIds, [service, success](const Value& list) { success(list); },
            [service, failure](const NSError& error) { failure(error); });
    })
{
}

JVLocalSceneHandleSevice::~JVLocalSceneHandleSevice()
{
    // Observers are unregistered by the address of their token, so this has to happen before the
    // tokens are released with the members.
    stopTimers();
    if (m_reportObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_reportObserver.get());
    if (m_answerObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_answerObserver.get());
}

double JVLocalSceneHandleSevice::sceneSeconds(std::size_t entries)
{
    // One entry, or none, gives 8 seconds and each further entry adds 2, so 3 entries give 12. The
    // test for zero keeps the unsigned subtraction from wrapping to a huge number.
    return 8 + 2 * double(entries > 0 ? entries - 1 : 0);
}

void JVLocalSceneHandleSevice::stopTimers()
{
    if (m_dataPointTimer)
        m_dataPointTimer->invalidate();
    if (m_sceneTimer)
        m_sceneTimer->invalidate();
    m_dataPointTimer.reset();
    m_sceneTimer.reset();
}

// Compares the new entries with the previous ones by device and sends only the differences: first
// the removals, then the save. The block hears which devices needed nothing. With A {1: true}, B
// {1: true} and C before, and A {1: true}, B {1: false} and D now, A is left alone, B is removed
// and saved again, C is removed and D is added.
void JVLocalSceneHandleSevice::saveZigbeeLocalSceneWithLocalSceneModelList_preModelList_handleBlock(
    JVLocalSceneEntries entries, const JVLocalSceneEntries& previous, Unchanged block)
{
    auto now = pointsByDevice(entries);
    auto before = pointsByDevice(previous);
    std::set<std::string> unchanged, changed;
    for (const auto& [devId, points] : now) {
        auto was = before.find(devId);
        if (was == before.end())
            continue;
        // A device whose earlier points were empty lands in neither set and is simply saved, with
        // no removal first.
        if (was->second == points)
            unchanged.insert(devId);
        else if (!was->second.isEmpty())
            changed.insert(devId);
    }
    JVLocalSceneEntries removals;
    for (const auto& entry : entries) {
        if (unchanged.count(entry->devId)) {
            // Both flags together take the entry out of the coming save: no values are sent to its
            // device and its node is in no command.
            entry->exeDpSuccess = true;
            entry->addSceneSuccess = true;
        } else if (changed.count(entry->devId)) {
            removals.push_back(entry->removalCopy());
        }
    }
    // Devices that left the scene exist only in the previous list, so their removals are copied
    // from there.
    for (const auto& old : previous)
        if (!now.count(old->devId))
            removals.push_back(old->removalCopy());

    // The save block is stored in this object's own m_block while the removals run, so a strong
    // pointer here would make the service hold itself.
    std::weak_ptr<JVLocalSceneHandleSevice> weak = weak_from_this();
    auto save = [weak, entries, unchanged, block] {
        if (auto self = weak.lock())
            self->saveZigbeeLocalSceneWithLocalSceneModelList_handleBlock(entries, [unchanged, block] { block(unchanged); });
    };
    // The two operations share the entries, the block and the timers, so the save may start only
    // when the removals have finished. It starts whether or not the gateways confirmed them.
    if (!removals.empty() && !previous.empty())
        deleteZigbeeLocalSceneWithLocalSceneModelList_handleBlock(removals, save);
    else
        save();
}

// Resets what both operations share. Raising the serial makes timers and callbacks of the run
// before ineffective, even those already on their way.
void JVLocalSceneHandleSevice::begin(JVLocalSceneEntries entries, Done block)
{
    stopTimers();
    ++m_serial;
    m_entries = std::move(entries);
    m_block = std::move(block);
    m_pending.clear();
    m_gateways.clear();
    if (m_reportObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_reportObserver.get());
    m_reportObserver.reset();
}

void JVLocalSceneHandleSevice::saveZigbeeLocalSceneWithLocalSceneModelList_handleBlock(JVLocalSceneEntries entries,
    Done block)
{
    begin(std::move(entries), std::move(block));
    m_state = State::DataPoints;
    std::weak_ptr<JVLocalSceneHandleSevice> weak = weak_from_this();
    // The int only supplies an address that identifies the registration; its value is not read.
    // Observing starts before anything is sent, so that a quick report is not missed.
    m_reportObserver = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(m_reportObserver, kNotificationDeviceDpsUpdate,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->dataPointReport(n);
        },
        nullptr, DispatchQueue::main());

    // Becomes true when at least one entry still has to take its values.
    bool waiting = false;
    for (const auto& entry : m_entries) {
        if (entry->exeDpSuccess)
            continue;
        waiting = true;
        auto device = JarvoSmartDevice::deviceWithDeviceId(entry->devId);
        auto record = device ? device->deviceModel() : nullptr;
        // An unknown or offline device gets no pending points, so no report can complete it. The
        // step then lasts until the timer fires, and the entry ends with kCodeDeviceTimeOut.
        if (!record || !record->isOnline())
            continue;
        // Points the device only takes and never reports need no report.
        std::set<std::string> expected;
        for (const auto& [id, value] : entry->dps.dictionaryValue()) {
            bool writeOnly = false;
            for (const auto& schema : record->schemaArray())
                if (schema.dpId == id && schema.mode == "wo")
                    writeOnly = true;
            if (!writeOnly)
                expected.insert(id);
        }
        if (expected.empty())
            entry->exeDpSuccess = true;
        else
            m_pending[entry.get()] = std::move(expected);
        // Only these devices are sent their values here; entries on other devices are just waited
        // for.
        if (record->deviceType() != 5)
            continue;
        logLine(" --- zigbee local dps : " + entry->devId + " " + entry->dps.toJSON());
        device->publishCustomMessageWithData(
            Value::dict({ { "cid", entry->nodeId }, { "ctype", 3 }, { "dps", entry->dps } }), kDataPointProtocol,
            [device] { }, [device](const NSError&) { });
    }
    // Nothing to wait for, as with an empty list or one where each entry is marked unchanged. The
    // run ends without asking a gateway, and the block runs before this call returns.
    if (!waiting) {
        finish();
        return;
    }
    logLine("exe timeout : 8");
    int serial = m_serial;
    // When the time is up the run goes on with the devices that did report. The serial and state
    // are checked because the last report may already have moved the run to the next step.
    m_dataPointTimer = NSTimer::scheduledTimer(kDataPointSeconds, false, [weak, serial] {
        auto self = weak.lock();
        if (self && self->m_serial == serial && self->m_state == State::DataPoints)
            self->sceneStep();
    });
}

void JVLocalSceneHandleSevice::deleteZigbeeLocalSceneWithLocalSceneModelList_handleBlock(JVLocalSceneEntries entries,
    Done block)
{
    // Removals have no values to wait for, so the data point step is skipped. The entries need
    // exeDpSuccess set beforehand, or their gateways are not asked.
    begin(std::move(entries), std::move(block));
    sceneStep();
}

void JVLocalSceneHandleSevice::dataPointReport(const NSNotification& n)
{
    if (m_state != State::DataPoints)
        return;
    Value payload = JVNotificationPayload::valueOf(n);
    std::string devId = payload["devId"].stringValue();
    const Value& dps = payload["dps"];
    logLine("--------dps : " + dps.toJSON() + ", actions : " + devId);
    // Only the scene's own values count: a report of other values, or of
    // other points, leaves the entry waiting.
    for (const auto& entry : m_entries) {
        auto pending = m_pending.find(entry.get());
        if (entry->devId != devId || entry->exeDpSuccess || pending == m_pending.end())
            continue;
        // Points may arrive over several reports. For an entry {1: true, 2: 50}, a report {1:
        // true} settles point 1, {2: 40} changes nothing and {2: 50} completes the entry. A
        // settled point is not checked again.
        for (auto id = pending->second.begin(); id != pending->second.end();)
            id = dps.contains(*id) && dps[*id] == entry->dps[*id] ? pending->second.erase(id) : std::next(id);
        if (pending->second.empty()) {
            entry->exeDpSuccess = true;
            m_pending.erase(pending);
        }
    }
    // One entry still missing keeps the step open; the timer then moves it on.
    bool all = std::all_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->exeDpSuccess; });
    if (all)
        sceneStep();
}

JVLocalSceneEntries JVLocalSceneHandleSevice::entriesOf(const std::string& gwId) const
{
    // The result shares the entries themselves, so a code or flag set through it is seen in
    // m_entries and by the caller.
    JVLocalSceneEntries out;
    for (const auto& entry : m_entries)
        if (entry->gwId == gwId)
            out.push_back(entry);
    return out;
}

// Ends the data point step and asks the gateways. It is reached from the last matching report,
// from the timer, or directly by a delete. Gateways whose scene id is known get their commands at
// once; the others first need ids from the cloud.
void JVLocalSceneHandleSevice::sceneStep()
{
    logLine(" --- exe time out local ");
    if (m_dataPointTimer)
        m_dataPointTimer->invalidate();
    m_dataPointTimer.reset();
    if (m_reportObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_reportObserver.get());
    m_reportObserver.reset();
    m_state = State::Scene;

    // A device that never took its values is not added: the gateway would
    // keep whatever it holds now.
    std::vector<std::string> progressed;
    // A gateway goes on when at least one of its entries has its values. The failed entries keep
    // the device code, which the later steps do not overwrite.
    for (const auto& entry : m_entries) {
        if (entry->exeDpSuccess)
            appendOnce(progressed, entry->gwId);
        else if (!entry->addSceneSuccess)
            entry->code = JVLocalSceneModel::kCodeDeviceTimeOut;
    }
    // No gateway has anything to do, so the run ends now instead of waiting for the scene timer.
    if (progressed.empty()) {
        sceneTimedOut();
        return;
    }
    // Entries on one gateway belong to one scene there. If one node has sid 7 and a newly added
    // one has none, the new one takes 7, and the gateway is not counted among those needing a new
    // id.
    std::map<std::string, std::string> sceneOf;
    for (const auto& entry : m_entries)
        if (!entry->sId.empty())
            sceneOf[entry->gwId] = entry->sId;
    for (const auto& entry : m_entries)
        if (auto found = sceneOf.find(entry->gwId); found != sceneOf.end())
            entry->sId = found->second;

    m_lastSceneTimeout = sceneSeconds(m_entries.size());
    logLine(jvLogFormat("scene timeout : %.0f", m_lastSceneTimeout));
    std::weak_ptr<JVLocalSceneHandleSevice> weak = weak_from_this();
    int serial = m_serial;
    m_sceneTimer = NSTimer::scheduledTimer(m_lastSceneTimeout, false, [weak, serial] {
        auto self = weak.lock();
        if (self && self->m_serial == serial && self->m_state == State::Scene)
            self->sceneTimedOut();
    });
    m_answerObserver = std::make_shared<int>(0);
    // Registered before the first command goes out, since a gateway's answer comes as a separate
    // message and not through the publish call.
    NSNotificationCenter::defaultCenter().addObserver(m_answerObserver, kNotificationMQTTMessage,
        [weak, serial](const NSNotification& n) {
            auto self = weak.lock();
            auto message = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object);
            if (!self || self->m_serial != serial || !message || message->message().protocol() != kSceneAnswerProtocol)
                return;
            self->answer(message->message().devId(), message->message().message());
        },
        nullptr, DispatchQueue::main());

    // Nothing ends the step while the commands are still going out.
    m_sending = true;
    std::vector<std::string> fresh;
    for (const auto& gwId : progressed) {
        // No entry on this gateway brought a scene id, so its command has to wait for the
        // allocation below.
        if (!sceneOf.count(gwId)) {
            fresh.push_back(gwId);
            continue;
        }
        std::vector<std::string> add, remove;
        std::string sid, gid;
        for (const auto& entry : entriesOf(gwId)) {
            // Skips nodes already settled and nodes whose device never took its values.
            if (entry->addSceneSuccess || !entry->exeDpSuccess)
                continue;
            appendOnce(entry->isDel ? remove : add, entry->nodeId);
            sid = entry->sId;
            gid = entry->gId;
        }
        // Still empty when each entry was skipped above; the gateway then gets no record and is
        // not waited for.
        if (sid.empty())
            continue;
        // The nodes are kept by direction, because the answer is later judged against exactly what
        // was sent.
        auto& gateway = m_gateways[gwId];
        gateway.sid = sid;
        gateway.addNodes = add;
        gateway.removeNodes = remove;
        if (!add.empty())
            command(gwId, 0, sid, gid, add);
        if (!remove.empty())
            command(gwId, 1, sid, gid, remove);
    }
    if (!fresh.empty()) {
        // Until the ids arrive, the pending allocation stands as an unanswered add. This is set
        // before the request so that the run cannot end in between, and so that a failure finds
        // something to clear.
        for (const auto& gwId : fresh)
            m_gateways[gwId].awaiting.insert(0);
        m_allocate(fresh,
            [weak, serial](const Value& list) {
                auto self = weak.lock();
                if (self && self->m_serial == serial && self->m_state == State::Scene)
                    self->allocated(list);
            },
            [weak, serial, fresh](const NSError&) {
                auto self = weak.lock();
                if (!self || self->m_serial != serial || self->m_state != State::Scene)
                    return;
                for (const auto& gwId : fresh)
                    self->commandLost(gwId, 0);
            });
    }
    // Failures during sending only cleared their awaiting marks, so the check for the end is made
    // up for here.
    m_sending = false;
    finishIfAnswered();
}

// Sends one add (0) or remove (1) command with its node ids. The action is marked as awaited
// first, because commandLost ignores an action that is not.
void JVLocalSceneHandleSevice::command(const std::string& gwId, std::int64_t action, const std::string& sid,
    const std::string& gid, const std::vector<std::string>& nodes)
{
    auto gateway = JarvoSmartDevice::deviceWithDeviceId(gwId);
    m_gateways[gwId].awaiting.insert(action);
    if (!gateway) {
        commandLost(gwId, action);
        return;
    }
    Value body = Value::dict({ { "action", action }, { "sid", sid }, { "gid", gid }, { "cids", nodeList(nodes) } });
    logLine((action == 0 ? "add local scene dps : " : "del local scene dps : ") + body.toJSON() + ", gwId : " + gwId);
    std::weak_ptr<JVLocalSceneHandleSevice> weak = weak_from_this();
    int serial = m_serial;
    // A successful publish settles nothing: only the gateway's own answer, a failed publish or the
    // timer does.
    gateway->publishCustomMessageWithData(body, kSceneCommandProtocol, [gateway] { },
        [weak, serial, gwId, action, gateway](const NSError&) {
            auto self = weak.lock();
            if (self && self->m_serial == serial && self->m_state == State::Scene)
                self->commandLost(gwId, action);
        });
}

void JVLocalSceneHandleSevice::allocated(const Value& list)
{
    // Holds back the end of the run while several gateways are handled, as one of them may fail at
    // once.
    m_sending = true;
    std::set<std::string> answered;
    for (const auto& item : list.arrayValue()) {
        std::string gwId = JVLocalSceneModel::idText(item["gwId"]);
        auto gateway = m_gateways.find(gwId);
        // Skips gateways that were not asked for and those that already have an id, so a repeated
        // item does not send the add twice.
        if (gateway == m_gateways.end() || !gateway->second.sid.empty())
            continue;
        std::string sid = JVLocalSceneModel::idText(item["sid"]), gid = JVLocalSceneModel::idText(item["gid"]);
        std::vector<std::string> nodes;
        for (const auto& entry : entriesOf(gwId)) {
            entry->sId = sid;
            entry->gId = gid;
            if (entry->exeDpSuccess && !entry->addSceneSuccess && !entry->isDel)
                appendOnce(nodes, entry->nodeId);
        }
        answered.insert(gwId);
        gateway->second.sid = sid;
        gateway->second.addNodes = nodes;
        // The wait for ids is over. The command below marks action 0 again, now for the gateway's
        // answer; with no node to add, the gateway owes nothing more.
        gateway->second.awaiting.erase(0);
        if (!nodes.empty() && !sid.empty()) {
            logLine("add dps : " + nodeList(nodes).toJSON() + ", gwId : " + gwId);
            command(gwId, 0, sid, gid, nodes);
        }
    }
    // A gateway the cloud gave no ids cannot keep the scene.
    for (auto& [gwId, gateway] : m_gateways)
        if (gateway.sid.empty() && !answered.count(gwId) && gateway.awaiting.count(0))
            commandLost(gwId, 0);
    m_sending = false;
    finishIfAnswered();
}

void JVLocalSceneHandleSevice::commandLost(const std::string& gwId, std::int64_t action)
{
    // Erasing the mark also decides whether the loss counts: after an answer, or a second time,
    // there is nothing to erase and the entries keep their results.
    auto gateway = m_gateways.find(gwId);
    if (gateway == m_gateways.end() || !gateway->second.awaiting.erase(action))
        return;
    // Only entries of the lost direction get the code, so a failed add leaves the removals on the
    // same gateway untouched.
    for (const auto& entry : entriesOf(gwId))
        if (entry->exeDpSuccess && !entry->addSceneSuccess && entry->isDel == (action == 1))
            entry->code = JVLocalSceneModel::kCodeGatewayTimeOut;
    finishIfAnswered();
}

void JVLocalSceneHandleSevice::answer(const std::string& gwId, const Value& data)
{
    if (m_state != State::Scene)
        return;
    logLine(" local scene : " + data.toJSON());
    auto gateway = m_gateways.find(gwId);
    // The scene id must match, which turns away answers about other scenes on the same gateway. A
    // gateway still waiting for its id accepts none.
    if (gateway == m_gateways.end() || gateway->second.sid.empty()
        || JVLocalSceneModel::idText(data["sid"]) != gateway->second.sid)
        return;
    std::int64_t action = actionOf(data["action"]);
    // Each command takes one answer; repeated or unasked ones stop here.
    if (!gateway->second.awaiting.erase(action))
        return;
    const auto& sent = action == 0 ? gateway->second.addNodes : gateway->second.removeNodes;
    const Value& rets = data["rets"];
    // An answer without node ids is read as covering the nodes in the order they were sent.
    const Value& cids = data["cids"].isArray() ? data["cids"] : nodeList(sent);
    for (const auto& entry : entriesOf(gwId)) {
        if (entry->isDel != (action == 1) || !entry->exeDpSuccess || entry->addSceneSuccess)
            continue;
        if (std::find(sent.begin(), sent.end(), entry->nodeId) == sent.end())
            continue;
        // Results follow the node ids; a node the answer leaves out is done.
        std::int64_t code = 0;
        for (std::size_t i = 0; i < cids.arrayValue().size(); ++i)
            if (cids[i].stringValue() == entry->nodeId && rets.isArray() && i < rets.arrayValue().size())
                code = jv_int(rets[i]);
        // With cids [a, b] and rets [0, 3], a succeeds and b keeps code 3. For a removal,
        // addSceneSuccess means the node is gone from the gateway.
        entry->code = code;
        entry->addSceneSuccess = code == 0;
    }
    finishIfAnswered();
}

void JVLocalSceneHandleSevice::sceneTimedOut()
{
    logLine(" --- scene time out local ");
    for (const auto& entry : m_entries) {
        auto gateway = m_gateways.find(entry->gwId);
        // Looks at the entry's own direction: if the remove was answered but the add was not, only
        // the added entries get the timeout code. An entry that already has a result from its
        // gateway keeps it.
        bool unanswered = gateway == m_gateways.end() || gateway->second.awaiting.count(entry->isDel ? 1 : 0);
        if (!entry->addSceneSuccess && entry->code != JVLocalSceneModel::kCodeDeviceTimeOut && unanswered)
            entry->code = JVLocalSceneModel::kCodeGatewayTimeOut;
    }
    finish();
}

void JVLocalSceneHandleSevice::finishIfAnswered()
{
    // The state test makes a second call harmless once the run has ended.
    if (m_state != State::Scene || m_sending)
        return;
    for (const auto& [gwId, gateway] : m_gateways)
        if (!gateway.awaiting.empty())
            return;
    finish();
}

// The single end of a run, successful or not; the entries tell which.
void JVLocalSceneHandleSevice::finish()
{
    stopTimers();
    if (m_reportObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_reportObserver.get());
    if (m_answerObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_answerObserver.get());
    m_reportObserver.reset();
    m_answerObserver.reset();
    m_state = State::Done;
    // Callbacks still on their way carry the old serial and are ignored from here on.
    ++m_serial;
    // The block is taken out and the state cleaned before it runs, because it may start the next
    // run on this same object, as the save after the removals does. Clearing m_block afterwards
    // would drop that run's block.
    auto block = std::move(m_block);
    m_block = nullptr;
    if (block)
        block();
}
