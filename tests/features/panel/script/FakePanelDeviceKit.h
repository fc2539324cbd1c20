/*
 * Lookups read public fields that a test fills in beforehand, and leave no entry in the log.
 * Commands go through record(), which appends to the log at once, and then through answer(), which
 * puts the callback on the main queue; a test can check the log straight after a call but has to
 * run the main queue before it sees a result. Commands change no device record, so a test that
 * wants the lamp to react edits the record itself. Mesh queries and raw mesh messages take no
 * callbacks and are just logged, while pairing keeps its callback for the test to call.
 */
#pragma once
// A device kit for the native module's tests: cached records, a current
// home, devices that fail their commands while offline, and a log of every
// call the module made.
#include <map>
#include <set>

#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "platform/foundation/Dispatch.h"

class FakePanelDeviceKit : public JVRCTPanelDeviceKit {
public:
    std::map<std::string, std::shared_ptr<JarvoSmartDeviceModel>> devices;
    // Looked up apart from meshGroups: a group put in one map is not found through the other's
    // lookup, even under the same id.
    std::map<std::int64_t, std::shared_ptr<JarvoSmartGroupModel>> groups;
    std::map<std::int64_t, std::shared_ptr<JarvoSmartGroupModel>> meshGroups;
    // Ids whose commands fail. This is separate from a record's own online flag: addDevice marks
    // the record online, and adding its id here leaves that flag as it was, so a test that needs
    // both has to set both.
    std::set<std::string> offline;
    std::shared_ptr<JarvoSmartHomeModel> home;
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms;
    std::map<std::string, std::int64_t> kv;
    // Handed to any request() whatever its API name; a test that makes two different requests and
    // needs different results changes this between the calls.
    Value requestResult = Value::dict({ { "answer", 42 } });
    Value subDeviceRecords = Value::array();
    // One dictionary per logged call, oldest first, with the operation's name under "op" beside
    // its arguments.
    std::vector<Value> calls;
    int sounds { 0 };
    bool sound { true };
    bool poweredOn { false };
    bool meshLogin { false };

    // Public and static, so a test can compare it with the error the module passes on, and a
    // queued answer can build it without holding the kit.
    static NSError offlineError() { return NSError("JarvoSmartErrorDomain", 3001, "device offline"); }

    // Builds a record, stores it and returns the same pointer, so later changes a test makes to it
    // are what deviceWithId hands out. For example, addDevice("a") gives a device named "Device a"
    // with product "p-a", online, with point 1 true and point 2 at 300.
    std::shared_ptr<JarvoSmartDeviceModel> addDevice(const std::string& id, const std::string& parent = {},
        std::uint64_t type = 0)
    {
        auto d = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", id }, { "name", "Device " + id },
            { "productId", "p-" + id }, { "localKey", "0123456789abcdef" }, { "dps", Value::dict({ { "1", true }, { "2", 300 } }) },
            { "schemaArray", Value::array({ Value::dict({ { "id", 1 } }) }) }, { "moduleMap", Value::dict() } }));
        d->setDevId(id);
        d->setDps(Value::dict({ { "1", true }, { "2", 300 } }));
        d->setParentId(parent);
        d->setDeviceType(type);
        d->setIsOnline(true);
        // A node id is given just to devices with a parent. Children share the same one, so a test
        // that tells two children apart by node must set its own.
        d->setNodeId(parent.empty() ? "" : "7");
        // Adding an id a second time replaces the stored record; a pointer kept from the first
        // call stays valid but is no longer the one looked up.
        devices[id] = d;
        return d;
    }

    std::shared_ptr<JarvoSmartDeviceModel> deviceWithId(const std::string& devId) override
    {
        auto found = devices.find(devId);
        return found == devices.end() ? nullptr : found->second;
    }
    std::shared_ptr<JarvoSmartGroupModel> groupWithId(std::int64_t groupId) override
    {
        auto found = groups.find(groupId);
        return found == groups.end() ? nullptr : found->second;
    }
    std::shared_ptr<JarvoSmartGroupModel> meshGroupWithId(std::int64_t groupId) override
    {
        auto found = meshGroups.find(groupId);
        return found == meshGroups.end() ? nullptr : found->second;
    }
    std::shared_ptr<JarvoSmartHomeModel> currentHome() override { return home; }
    // The home id is ignored: the list holds all added devices, in string order of their ids, so
    // "10" comes before "9".
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devicesOfHome(std::int64_t) override
    {
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> list;
        for (auto& [id, d] : devices)
            list.push_back(d);
        return list;
    }
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> roomsOfHome(std::int64_t) override { return rooms; }
    std::string userId() override { return "u1"; }
    std::string appKey() override { return "app-key"; }
    std::int64_t appId() override { return 77; }
    std::string meshId() override { return {}; }
    std::string sigMeshId() override { return {}; }
    bool isAdminOfCurrentHome() override { return true; }
    // The group is not looked at, so a null one gets the same product.
    Value groupProductInfo(const std::shared_ptr<JarvoSmartGroupModel>&) override
    {
        return Value::dict({ { "productId", "group-product" }, { "name", "Product" } });
    }
    // A missing key reads as 0, the same as a stored 0. Checking count first keeps the lookup from
    // inserting the key.
    std::int64_t kvInt(const std::string& key) override { return kv.count(key) ? kv[key] : 0; }
    bool soundEnabled() override { return sound; }
    // Counts without looking at the sound switch, so the count shows whether the caller asked
    // soundEnabled first.
    void playCommandSound() override { ++sounds; }

    void publishDps(const std::string& devId, const Value& dps, Mode mode, Success s, Failure f) override
    {
        // The mode is logged as its integer value, so a test compares it with int(mode).
        record("publishDps", { { "devId", devId }, { "dps", dps }, { "mode", int(mode) } });
        answer(devId, s, f);
    }
    void publishGroupDps(std::int64_t groupId, const Value& dps, Success s, Failure f) override
    {
        record("publishGroupDps", { { "groupId", Value(groupId) }, { "dps", dps } });
        // No device id goes with a group command, so putting a member device in the offline set
        // does not make it fail. The mesh publishes and request() below work the same way.
        answer({}, s, f);
    }
    void publishSigMeshDps(const std::string& nodeId, const std::vector<JarvoSmartSchemaModel>& schema,
        const std::string& pcc, const Value& dps, Success s, Failure f) override
    {
        // Just the point ids of the schema reach the log; a schema with points 1 and 2 is logged
        // as a list of those two ids.
        Value ids = Value::array();
        for (const auto& point : schema)
            ids.append(Value(point.dpId));
        record("publishSigMeshDps", { { "nodeId", nodeId }, { "schema", ids }, { "pcc", pcc }, { "dps", dps } });
        answer({}, s, f);
    }
    void publishBleMeshGroupDps(std::int64_t groupId, const Value& dps, Success s, Failure f) override
    {
        record("publishBleMeshGroupDps", { { "groupId", Value(groupId) }, { "dps", dps } });
        answer({}, s, f);
    }
    void publishMeshNodeDps(const std::string& address, const std::string& pcc, const Value& dps, Success s, Failure f) override
    {
        record("publishMeshNodeDps", { { "address", address }, { "pcc", pcc }, { "dps", dps } });
        answer({}, s, f);
    }
    void publishMeshGroupDps(const std::string& localId, const std::string& pcc, const Value& dps, Success s, Failure f) override
    {
        record("publishMeshGroupDps", { { "localId", localId }, { "pcc", pcc }, { "dps", dps } });
        answer({}, s, f);
    }
    void queryDps(const std::string& devId, const Value& dpIds, Success s, Failure f) override
    {
        record("queryDps", { { "devId", devId }, { "dpIds", dpIds } });
        answer(devId, s, f);
    }
    void publishCustomMessage(const std::string& devId, const Value& data, int protocol, Success s, Failure f) override
    {
        record("publishCustomMessage", { { "devId", devId }, { "data", data }, { "protocol", protocol } });
        answer(devId, s, f);
    }
    void renameDevice(const std::string& devId, const std::string& name, Success s, Failure f) override
    {
        // Logged and answered, but the stored record keeps its old name. Removal likewise leaves
        // the device in the map.
        record("renameDevice", { { "devId", devId }, { "name", name } });
        answer(devId, s, f);
    }
    void removeDevice(const std::string& devId, Success s, Failure f) override
    {
        record("removeDevice", { { "devId", devId } });
        answer(devId, s, f);
    }
    void removeMeshNode(const std::string& devId, Success s, Failure f) override
    {
        record("removeMeshNode", { { "devId", devId } });
        answer(devId, s, f);
    }
    void firmwareUpgradeInfo(const std::string& devId, Success s, Failure f) override
    {
        record("firmwareUpgradeInfo", { { "devId", devId } });
        answer(devId, s, f, Value::array({ Value::dict({ { "upgradeStatus", 1 } }) }));
    }
    void subDevices(const std::string& devId, Success s, Failure f) override
    {
        record("subDevices", { { "devId", devId } });
        // The same records are returned for any gateway id, taken when the call is made; replacing
        // the field afterwards does not change an answer already queued.
        answer(devId, s, f, subDeviceRecords);
    }
    void addDeviceToRoom(std::int64_t roomId, std::int64_t homeId, const std::string& devId, Success s, Failure f) override
    {
        record("addDeviceToRoom", { { "roomId", Value(roomId) }, { "homeId", Value(homeId) }, { "devId", devId } });
        answer(devId, s, f);
    }
    void request(const std::string& apiName, const Value& postData, const Value& getData, const std::string& version,
        Success s, Failure f) override
    {
        record("request", { { "api", apiName }, { "postData", postData }, { "getData", getData }, { "version", version } });
        answer({}, s, f, requestResult);
    }
    bool bluetoothPoweredOn() override { return poweredOn; }
    // The signal each peripheral gives, by uuid; any other read fails.
    std::map<std::string, int> rssi;
    void bleRssi(const std::string& uuid, std::function<void(int rssi)> done, Failure failure) override
    {
        record("bleRssi", { { "uuid", uuid } });
        auto found = rssi.find(uuid);
        if (found == rssi.end())
            return DispatchQueue::main()->async([failure] { failure(notAvailable()); });
        // The signal is copied into the block, so changing the map before the main queue runs does
        // not alter this reading.
        DispatchQueue::main()->async([done, value = found->second] { done(value); });
    }
    // The uuids whose beacon channel is up, and the reply each command hears.
    std::set<std::string> bleChannels;
    std::string bleChannelReply { "1ok" };
    BleChannelSend bleChannelCommand(const std::string& uuid, const std::string& command,
        std::function<void(const std::string& reply)> reply) override
    {
        // Both refusals return before record(), so a refused command leaves no log entry and its
        // reply is not called. The connection is checked first: an unknown command to an
        // unconnected uuid gives NotConnected.
        if (!bleChannels.contains(uuid))
            return BleChannelSend::NotConnected;
        if (command != "start" && command != "stop")
            return BleChannelSend::UnknownCommand;
        record("bleChannelCommand", { { "uuid", uuid }, { "command", command } });
        DispatchQueue::main()->async([reply, text = bleChannelReply] { reply(text); });
        // Returned before the reply is heard, since the reply is still waiting on the main queue.
        return BleChannelSend::Sent;
    }
    void querySigMeshDps(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::vector<std::string>& dpIds) override
    {
        Value ids = Value::array();
        for (const auto& id : dpIds)
            ids.append(id);
        // A null device is logged with an empty id instead of being dereferenced. Point ids are
        // strings here, while queryMeshSensor logs them as integers.
        record("querySigMeshDps", { { "devId", device ? device->devId() : "" }, { "dpIds", ids } });
    }
    void querySigMeshStatus(const std::shared_ptr<JarvoSmartDeviceModel>& device) override
    {
        record("querySigMeshStatus", { { "devId", device ? device->devId() : "" } });
    }
    bool meshLoggedIn() override { return meshLogin; }
    void queryMeshSensor(std::uint32_t address, const std::vector<int>& dpIds, const std::string& pcc) override
    {
        Value ids = Value::array();
        for (int id : dpIds)
            ids.append(id);
        // Widened to a signed 64-bit value so that an address above 2147483647 stays positive in
        // the log.
        record("queryMeshSensor", { { "address", std::int64_t(address) }, { "dpIds", ids }, { "pcc", pcc } });
    }
    void publishMeshRaw(const std::string& raw, const std::string& pcc) override
    {
        record("publishMeshRaw", { { "raw", raw }, { "pcc", pcc } });
    }
    bool openScreen(const std::string& screen, const Value& params) override
    {
        record("openScreen", { { "screen", screen }, { "params", params } });
        return true;
    }

    // No timer runs for the timeout and no device is found by itself: a test plays the pairing by
    // calling pairingReport. A second start replaces the kept report, and stopping does not clear
    // it.
    void startSubDevicePairing(const std::string& gwId, double timeout, PairingReport report) override
    {
        record("startSubDevicePairing", { { "gwId", gwId }, { "timeout", timeout } });
        pairingReport = std::move(report);
    }
    void stopSubDevicePairing(const std::string& gwId) override
    {
        record("stopSubDevicePairing", { { "gwId", gwId } });
    }
    // The report of the last sub-device pairing started.
    PairingReport pairingReport;

    // The calls of one operation.
    std::vector<Value> callsOf(const std::string& op) const
    {
        std::vector<Value> found;
        for (const auto& c : calls)
            if (c["op"].stringValue() == op)
                found.push_back(c);
        return found;
    }

private:
    void record(const std::string& op, std::initializer_list<std::pair<std::string, Value>> fields)
    {
        Value call = Value::dict(fields);
        // Set after the fields, so the operation's name wins over a field that is also called
        // "op".
        call.set("op", op);
        calls.push_back(call);
    }
    void answer(const std::string& devId, const Success& s, const Failure& f, Value result = Value::dict())
    {
        // Decided when the command is made, not when the callback runs: a device taken out of the
        // offline set in between still fails this command.
        bool down = offline.count(devId) > 0;
        // Everything is captured by value and the kit itself is not, so the answer can still run
        // after the caller has returned or the kit is gone. One of the two callbacks runs, once.
        DispatchQueue::main()->async([down, s, f, result] {
            if (down)
                f(offlineError());
            else
                s(result);
        });
    }
    void fail(const Failure& f, NSError e)
    {
        DispatchQueue::main()->async([f, e] { f(e); });
    }
};
