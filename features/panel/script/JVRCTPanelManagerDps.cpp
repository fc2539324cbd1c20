// The data-point methods of the main native module: commands and queries.
#include "features/panel/script/JVRCTPanelManager.h"
#include "features/panel/script/JVRCTPanelAnswers.h"

#include <cstdio>
#include <cstdlib>

#include "features/home/JVHomeDpTexts.h"
#include "features/home/actions/JVDeviceAnswerWatch.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"

namespace {

// A device reports the points it was sent unless all of them are
// write-only ("wo"), such as a remote's key: only then is silence its
// answer. Points the schema does not know count as reported.
bool expectsReport(const JarvoSmartDeviceModel& device, const Value& command)
{
    // One point that reports is enough, so the loop stops at the first. If 101 is "wo" and 1 has
    // another mode, a command holding both expects a report, while one holding 101 alone does not.
    // An empty command expects none.
    for (const auto& entry : command.dictionaryValue()) {
        bool writeOnly = false;
        for (const auto& point : device.schemaArray())
            if (point.dpId == entry.first)
                writeOnly = point.mode == "wo";
        if (!writeOnly)
            return true;
    }
    return false;
}

// The errors made here share the code 1501 and differ in their text alone.
NSError panelError(const std::string& message)
{
    return jvsdk_errorWithErrorCode(1501, message);
}

NSError systemError()
{
    return panelError(jvsdk_localizedStringForKey("system_error"));
}

// Looks for the keys by presence and ignores their values, so a key that holds an empty string
// still counts.
bool hasAnyKey(const Value& command, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (command.contains(key))
            return true;
    return false;
}

// A data-point id as text: numbers print, "null" in any case and null are absent.
std::string dpIdText(const Value& id)
{
    // The number 5 and the text "5" both give "5", so callers can look up either in a dictionary
    // keyed by text.
    if (id.isNumber())
        return std::to_string(id.intValue());
    std::string text = id.stringValue();
    // This copy is lowered for the comparison alone; the text goes back in its own case. The cast
    // to unsigned char below matters because std::tolower is undefined for negative char values.
    std::string lower = text;
    for (auto& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return lower == "null" ? std::string() : text;
}

} // namespace

// Asks a mesh node for its points by one of three roads: the sensor query or a publish when the
// phone can reach the node, else a raw command through the gateway. A sensor out of reach is sent
// nothing. The caller gets no answer on any road.
void JVRCTPanelManager::queryMeshNode(JVRCTPanelDeviceKit& kit, const JarvoSmartDeviceModel& device,
    const std::vector<std::string>& dpIds)
{
    const std::string pcc = device.pcc();
    // Both checks guard later lines: substr(2, 2) throws on a text shorter than two characters,
    // and front() on an empty list is undefined.
    if (pcc.size() != 4 || dpIds.empty())
        return;
    // The node id sits above the low byte of the address: node 5 becomes 5 << 8 = 1280. putDpData
    // shifts in the same way, and the two must agree to reach the same node.
    const std::uint32_t address = std::uint32_t(Value(device.nodeId()).intValue()) << 8;
    const bool reachable = kit.meshLoggedIn() && device.isMeshBleOnline();
    // The last two of the four characters mark a sensor: "0110" is one, "1001" is not.
    const bool sensor = pcc.substr(2, 2) == "10";
    if (reachable && sensor) {
        std::vector<int> points;
        for (const auto& id : dpIds)
            points.push_back(std::atoi(id.c_str()));
        return kit.queryMeshSensor(address, points, pcc);
    }
    // Sensors in reach have returned by now, so this road is for the other nodes. The outcome of
    // the publish is not passed on.
    if (reachable)
        // An empty value asks the node for the point.
        return kit.publishMeshNodeDps(std::to_string(address), pcc, Value::dict({ { dpIds.front(), "" } }),
            [](const Value&) {}, [](const NSError&) {});
    if (!sensor) {
        // Out of the phone's reach: the status query (188) through the gateway.
        JVBLEMeshCommand query;
        query.address = address;
        query.commandType = 188;
        query.pcc = pcc;
        query.dataParams = { "10", "01", "ff" };
        kit.publishMeshRaw(query.raw(), pcc);
    }
}

// Sends to the group or the device the panel shows and hands the callbacks on to the kit. Without
// a kit, failure runs at once, before this returns. The cached values are left alone.
void JVRCTPanelManager::putDpDatSync(const Value& dps, JVRCTPanelDeviceKit::Success success,
    JVRCTPanelDeviceKit::Failure failure)
{
    auto k = kit();
    if (!k)
        return failure(JVRCTPanelDeviceKit::notAvailable());
    if (isGroup())
        k->publishGroupDps(Value(groupId()).intValue(), dps, std::move(success), std::move(failure));
    else
        k->publishDps(devId(), dps, JVRCTPanelDeviceKit::Mode::Automatic, std::move(success), std::move(failure));
}

// Treats a sent command like a change the device reported: merges it into the cached points, then
// posts it. The cache comes first so that an observer reading it finds the new values. With no
// device the merge is skipped, but the notification still goes out.
void JVRCTPanelManager::localEcho(const Value& command)
{
    // The body carries just the points of the command, not the merged set.
    Value body = Value::dict({ { "dps", command }, { "devId", devId() }, { "gwId", devId() } });
    if (m_smartDevice) {
        // Merging keeps the points the command leaves out: a cache of {1: true, 2: 50} and a
        // command {2: 80} give {1: true, 2: 80}. A cache that is not a dictionary counts as empty.
        Value dps = m_smartDevice->dps().isDictionary() ? m_smartDevice->dps() : Value::dict();
        for (const auto& [key, value] : command.dictionaryValue())
            dps.set(key, value);
        m_smartDevice->setDps(dps);
    }
    // Observers update before the caller hears of the send.
    NSNotificationCenter::defaultCenter().post(kNotificationMeshDeviceDpsChange, JVNotificationPayload::make(body));
}

void JVRCTPanelManager::registerDataPointMethods()
{
    // Options 2 and 3 ask for the sound, and the kit's setting can still mute it. The callers run
    // this before the send, so the sound does not prove that the command went out.
    auto sound = [this](const Value& option) {
        auto k = kit();
        auto o = option.intValue();
        if (k && (o == 2 || o == 3) && k->soundEnabled())
            k->playCommandSound();
    };

    // Picks the road by the kind of mesh, group and device. The mesh tests come first, then the
    // type 3 group, and the plain send takes what none of them claimed. A branch that sends also
    // returns, so a command goes out once.
    implement("putDpData", [this, sound](const ScriptCall& call) {
        const Value& params = call[0];
        auto success = call.callback(1);
        auto failure = call.callback(2);
        if (!params["command"].isDictionary() || params["command"].count() == 0)
            return void(failure(systemError()));
        // Played after the command has passed its check, but before the kit and the context are
        // tested.
        sound(params["option"]);
        Value command = params["command"];
        auto k = kit();
        auto c = context();
        if (!k || !c)
            return void(failure(JVRCTPanelDeviceKit::notAvailable()));
        auto device = m_smartDevice;
        std::string pcc = device ? device->pcc() : std::string();
        std::int64_t groupLocalId = m_smartGroup ? Value(m_smartGroup->localId()).intValue() : 0;
        // The cache and its notification change only once the send went out.
        auto echoThen = [this, command, success](bool echo) {
            // echoThen(flag) builds the success handler for one send. If the flag is true, the
            // cache and the observers are updated before the script's callback runs, so a script
            // that reads the cache there finds the new values.
            return [this, command, success, echo](const Value&) {
                if (echo)
                    localEcho(command);
                success();
            };
        };
        auto fail = [failure](const NSError& e) { failure(e); };

        if (c->isMeshDevice()) {
            // Type 12 groups are addressed by the group's local id but described by the panel
            // device's schema and product code, so a device must be present. A single type 12
            // device goes on to the node publish below.
            if (isGroup() && device && device->deviceType() == 12) {
                char node[16];
                // The mask keeps the low 16 bits, so the text is four hex digits and fits the
                // buffer: local id 49153 gives "c001".
                std::snprintf(node, sizeof node, "%04llx", static_cast<unsigned long long>(groupLocalId & 0xffff));
                k->publishSigMeshDps(node, device->schemaArray(), pcc, command, echoThen(true), fail);
                return;
            }
            // A command is for the node alone when it holds one of 111 to 118 and some value,
            // under whatever key, is an empty string. {"111": ""} qualifies; {"111": "0a"} and
            // {"1": ""} do not.
            bool nodeOnly = false;
            if (hasAnyKey(command, { "111", "112", "113", "114", "115", "116", "117", "118" }))
                for (const auto& [key, value] : command.dictionaryValue())
                    nodeOnly = nodeOnly || (value.isString() && value.stringValue().empty());
            // The echo is withheld in one case: a single device whose id does not start with
            // "vdevo", sent a command with 1 or 42 to 47. So {"1": true} to device "abc" leaves
            // the cache as it was, while the same command to "vdevo1" or to a group is echoed.
            bool echo = !(!isGroup() && hasAnyKey(command, { "1", "42", "43", "44", "45", "46", "47" })
                && !devId().starts_with("vdevo"));
            // A group's node-only command skips this branch and goes to the node of the panel's
            // device.
            if (isGroup() && !nodeOnly) {
                // The mesh group's own address and product code, never the panel device's.
                if (!m_meshGroup)
                    return void(failure(JVRCTPanelDeviceKit::notAvailable()));
                k->publishMeshGroupDps(std::to_string(Value(m_meshGroup->localId()).intValue()), m_meshGroup->pcc(),
                    command, echoThen(echo), fail);
            } else {
                // Node 3 gives the address "768"; with no device the address is "0".
                std::int64_t node = device ? Value(device->nodeId()).intValue() : 0;
                k->publishMeshNodeDps(std::to_string(node << 8), pcc, command, echoThen(echo), fail);
            }
            return;
        }
        // Tested after the mesh branch has returned, so it applies to panels whose context is not
        // a mesh device.
        if (isGroup() && m_smartGroup && m_smartGroup->type() == 3) {
            k->publishBleMeshGroupDps(Value(groupId()).intValue(), command, echoThen(true), fail);
            return;
        }
        // The remaining roads do not echo: success reaches the script and the cache is not touched
        // here.
        auto sent = echoThen(false);
        // These are answered as soon as the send succeeds. Waiting for a report needs a single
        // known device and at least one point that is not write-only, or the watch would wait for
        // something that need not come.
        if (isGroup() || !device || !expectsReport(*device, command))
            return putDpDatSync(command, sent, fail);
        // Taken by the broker is not answered: any report of the device is.
        auto watch = JVDeviceAnswerWatch::expect(devId(), device->name(),
            [](const Value& dps) { return dps.isDictionary() && dps.count() > 0; });
        // The watch exists before the send, so a report that arrives quickly is not missed. Either
        // outcome is given to the watch first and to the script second.
        putDpDatSync(command, [sent, watch](const Value& answer) {
            watch(true);
            sent(answer);
        }, [fail, watch](const NSError& e) {
            watch(false);
            fail(e);
        });
    });

    // Builds the two methods that name their road instead of using Automatic. They keep
    // putDpData's check of the command and its sound, but skip its mesh and group branches, the
    // echo and the answer watch.
    auto forcedRoad = [this, sound](JVRCTPanelDeviceKit::Mode mode) {
        return [this, sound, mode](const ScriptCall& call) {
            const Value& params = call[0];
            if (!params["command"].isDictionary() || params["command"].count() == 0)
                return void(call.callback(2)(systemError()));
            sound(params["option"]);
            auto k = kit();
            if (!k)
                return void(call.callback(2)(JVRCTPanelDeviceKit::notAvailable()));
            k->publishDps(devId(), params["command"], mode, answerEmpty(call, 1), answerError(call, 2));
        };
    };
    implement("putMqttDpData", forcedRoad(JVRCTPanelDeviceKit::Mode::Cloud));
    implement("putLocalDpData", forcedRoad(JVRCTPanelDeviceKit::Mode::Local));

    // A null value under the id is the query: id 5 sends {"5": null}. Success is answered without
    // the value; getDpDataFromClient is the one that hands over a value, from the cache.
    implement("getDpDataFromDevice", [this](const ScriptCall& call) {
        std::string dpId = dpIdText(call[0]["dpId"]);
        auto k = kit();
        if (dpId.empty() || !k)
            return void(call.callback(2)(systemError()));
        Value query = Value::dict();
        query.set(dpId, Value::null());
        k->publishDps(devId(), query, JVRCTPanelDeviceKit::Mode::Automatic, answerEmpty(call, 1), answerError(call, 2));
    });

    // Two arguments come before the callbacks, so success is 2 and failure 3. An empty id list is
    // refused, not read as a request for all points.
    implement("getDpsWithDevId", [this](const ScriptCall& call) {
        auto k = kit();
        if (!m_smartDevice || !k)
            return void(call.callback(3)(panelError("device id invalid")));
        if (!call[1].isArray() || call[1].count() == 0)
            return void(call.callback(3)(systemError()));
        k->queryDps(m_smartDevice->devId(), call[1], answerEmpty(call, 2), answerError(call, 3));
    });

    // Reads the cached points and sends nothing. A point the cache does not hold is an error, so a
    // script can tell it from a known one.
    implement("getDpDataFromClient", [this](const ScriptCall& call) {
        // A number names the same data point as its decimal text.
        std::string dpId = dpIdText(call[0]["dpId"]);
        Value dps = m_smartDevice ? m_smartDevice->dps() : Value();
        if (dpId.empty() || !dps.contains(dpId))
            return void(call.callback(2)(systemError()));
        call.callback(1)({ Value::dict({ { "value", dps[dpId] } }) });
    });

    // The texts the home's tiles show for values, by the same rule (the
    // schema's input type, scale and unit), so a panel and its tile agree.
    implement("getDpValueTexts", [this](const ScriptCall& call) {
        // Points without a schema, or whose value has no text, are left out, so the answer can be
        // smaller than the request. Input that is not an object, or no device, gives an empty
        // object through the same callback.
        Value texts = Value::dict();
        if (m_smartDevice && call[0].isDictionary()) {
            JVHomeDpTexts rule = JVHomeDpTexts::fromDevice(*m_smartDevice);
            for (const auto& [id, value] : call[0].dictionaryValue())
                if (auto schema = rule.getSchemaByDpId(Value(id)))
                    if (auto text = rule.localizedDpValue(value, *schema, false))
                        texts.set(id, *text);
        }
        call.callback(1)({ texts });
    });

    // Argument 1 is the error callback; there is no success callback, so silence does not mean
    // failure.
    implement("getDpDataFromMeshDevice", [this](const ScriptCall& call) {
        auto error = call.callback(1);
        if (!call[0]["dpIds"].isArray() || call[0]["dpIds"].count() == 0)
            return void(error(panelError("dpIds is empty!")));
        if (!m_smartDevice)
            return void(error(panelError("device id invalid")));
        std::vector<std::string> dpIds;
        // Ids may mix texts and numbers: [1, "2"] becomes "1" and "2".
        for (const auto& id : call[0]["dpIds"].arrayValue())
            dpIds.push_back(id.isString() ? id.stringValue() : std::to_string(id.intValue()));
        auto type = m_smartDevice->deviceType();
        auto k = kit();
        // Type 12 must be online to be asked. Type 6 is not tested for that here, because
        // queryMeshNode has its own road for nodes out of reach.
        if (type == 12) {
            if (!m_smartDevice->isOnline())
                return void(error(panelError("device is offine")));
            if (k)
                k->querySigMeshDps(m_smartDevice, dpIds);
            return;
        }
        if (type == 6 && k)
            queryMeshNode(*k, *m_smartDevice, dpIds);
        // The values come back as reports ("dpDataChange"); other devices hear nothing.
    });

    // The script's object is sent on unchanged, and an empty one passes the check too.
    implement("getPlayStatus", [this](const ScriptCall& call) {
        auto k = kit();
        if (!k || !call[0].isDictionary())
            return void(call.callback(2)(systemError()));
        k->publishCustomMessage(devId(), call[0], 501, answerEmpty(call, 1), answerError(call, 2));
    });
}
