// The main native module's device information and cloud calls.
#include "features/panel/script/JVRCTPanelManager.h"
#include "features/panel/script/JVRCTPanelAnswers.h"

#include <fstream>
#include <set>
#include <sstream>

#include "features/panel/script/JVRCTLanguagePack.h"
#include "features/panel/script/JVRCTPassThroughRules.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/sdk/NSErrorJVSDK.h"

namespace {

// Takes the callback out of the call now, since the request answers later, and passes the result
// as the callback's one argument.
JVRCTPanelDeviceKit::Success answerValue(const ScriptCall& call, std::size_t index)
{
    return [cb = call.callback(index)](const Value& result) { cb({ result }); };
}

} // namespace

// The flag is kept per device or group and per user: key id "d1" and user "u7" read
// "config_d1_u7", which must hold exactly 1. Without a kit the answer is false.
bool JVRCTPanelManager::isUniversalPanel(const std::string& keyId) const
{
    auto k = kit();
    return k && k->kvInt("config_" + keyId + "_" + k->userId()) == 1;
}

// Starts from a base record, lays the group's and the panel's own fields over it, and drops two
// entries near the end. The order matters, since a later set replaces an earlier value of the same
// name.
Value JVRCTPanelManager::devInfo() const
{
    auto k = kit();
    Value info;
    std::string keyId = devId();
    if (isGroup() && m_smartGroup) {
        auto type = m_smartGroup->type();
        // Groups of type 1 and 3 are described by the panel's device and keep its id. Other groups
        // take the product's record with the group's own points and id in it, count as online, and
        // look up the universal flag under the group id.
        if (type == 1 || type == 3) {
            info = getDevInfoFromDeviceModel(m_smartDevice);
        } else {
            info = k ? k->groupProductInfo(m_smartGroup) : Value();
            // There may be no product record, and the group's fields below need a dictionary to go
            // into.
            if (!info.isDictionary())
                info = Value::dict();
            info.set("dps", m_smartGroup->dps());
            info.set("devId", m_smartGroup->groupId());
            info.set("isOnline", true);
            keyId = groupId();
        }
        // For both kinds of group the name is the group's, replacing the one in the base record.
        info.set("name", m_smartGroup->name());
        info.set("groupId", m_smartGroup->groupId());
    } else {
        info = getDevInfoFromDeviceModel(m_smartDevice);
    }
    // The record may be missing when the panel has no device; the fields below are then what the
    // script gets.
    if (!info.isDictionary())
        info = Value::dict();
    info.set("isVDevice", isVDevice());
    info.set("isUniversalPanel", isUniversalPanel(keyId));
    // A type 6 device marked virtual counts as online whatever its record said, so this must come
    // after the base record is built.
    if (m_smartDevice && m_smartDevice->deviceType() == 6 && m_smartDevice->originJson()["virtual"].boolValue())
        info.set("isOnline", true);
    info.remove("schemaArray");
    info.remove("moduleMap");
    if (k) {
        // An empty mesh id is left out, so a script has to test for the key, not for an empty
        // text. The same goes for sigmeshId.
        if (!k->meshId().empty())
            info.set("meshId", k->meshId());
        info.set("appKey", k->appKey());
        info.set("appId", Value(k->appId()));
        info.set("isAdmin", k->isAdminOfCurrentHome());
        if (!k->sigMeshId().empty())
            info.set("sigmeshId", k->sigMeshId());
    }
    return info;
}

// Forwards a script's cloud call after filling in the ids it left out. Success is argument 1 and
// failure 2. The rn flag decides just one posted field, so both script methods share the same
// checks.
void JVRCTPanelManager::passThrough(const ScriptCall& call, bool rn)
{
    const Value& params = call[0];
    auto failure = call.callback(2);
    auto k = kit();
    std::string api = params["a"].stringValue();
    if (!k)
        return void(failure(JVRCTPanelDeviceKit::notAvailable()));
    // Anything but an object counts as no post data, so a call can consist of the api name alone.
    Value postData = params["postData"].isDictionary() ? params["postData"] : Value::dict();
    std::string version = params["v"].stringValue().empty() ? "1.0" : params["v"].stringValue();
    // An id the script gives wins over the panel's own. The defaults are filled in before the
    // check below, so the ids that are checked are the ids that are sent.
    std::string gw = postData["gwId"].stringValue().empty() ? gwId() : postData["gwId"].stringValue();
    std::string dev = postData["devId"].stringValue().empty() ? devId() : postData["devId"].stringValue();
    // Only device APIs, and only for this panel's device or its children.
    auto allowed = [&](const std::string& id) { return id.empty() || id == gwId() || ownsDevice(id); };
    // An empty id passes, since it names no device, and the lines below then add no id to the post
    // data.
    if (!JVRCTPassThroughRules::isAllowedApi(api) || !allowed(gw) || !allowed(dev))
        return void(failure(jvsdk_errorWithErrorCode(1501, "api not allowed for this panel")));
    if (!gw.empty())
        postData.set("gwId", gw);
    if (!dev.empty())
        postData.set("devId", dev);
    if (!rn)
        postData.set("n4h5", "1");
    auto home = k->currentHome();
    // The device's product is preferred and the gateway's is the fallback; if neither is known,
    // pid goes out empty. A missing home likewise gives gid 0.
    auto product = k->deviceWithId(dev);
    if (!product)
        product = k->deviceWithId(gw);
    Value getData = Value::dict({ { "gid", Value(home ? home->homeId() : 0) }, { "ct", "RN" },
        { "pid", product ? product->productId() : std::string() }, { "devId", dev },
        { "uiId", context() ? context()->uiId() : std::string() } });
    k->request(api, postData, getData, version, answerValue(call, 1), answerError(call, 2));
}

void JVRCTPanelManager::registerInfoMethods()
{
    // Answers in the error-first form: one callback, with null in the place of the error and the
    // result after it.
    implement("getPanelInfo", [this](const ScriptCall& call) {
        auto k = kit();
        Value record = getDevInfoFromDeviceModel(m_smartDevice);
        // Without a device record, a group's product record has to supply the product id and
        // i18nTime by which the language pack is read.
        if (record.isNil() && m_smartGroup && k)
            record = k->groupProductInfo(m_smartGroup);
        Value lang = JVRCTReadLanguagePack(record["productId"].stringValue(), record["i18nTime"].intValue());
        call.callback(0)({ Value::null(), Value::dict({ { "isVDevice", isVDevice() }, { "lang", lang } }) });
    });

    implement("getDevInfo", [this](const ScriptCall& call) { call.callback(1)({ devInfo() }); });

    // Builds both property methods, whose callbacks sit at different places: saving takes a code
    // and a value first, so success is 2 and failure 3; reading takes nothing first, so they are 0
    // and 1.
    auto property = [this](bool save) {
        return [this, save](const ScriptCall& call) {
            std::size_t ok = save ? 2 : 0, ko = save ? 3 : 1;
            auto k = kit();
            if (!k)
                return void(call.callback(ko)(JVRCTPanelDeviceKit::notAvailable()));
            // The id and bizType change together: a group sends its group id with 1, a device its
            // own id with 0.
            Value post = Value::dict({ { "devId", isGroup() ? groupId() : devId() }, { "bizType", isGroup() ? 1 : 0 } });
            if (save) {
                // Checked for saving alone, because reading sends no code.
                if (call[0].stringValue().empty())
                    return void(call.callback(ko)(jvsdk_errorWithErrorCode(1501, "code is empty")));
                post.set("code", call[0].stringValue());
                post.set("value", call[1].stringValue());
                k->request("s.m.dev.property.save", post, Value(), "2.0", answerEmpty(call, ok), answerError(call, ko));
            } else {
                k->request("s.m.dev.property.get", post, Value(), "2.0", answerValue(call, ok), answerError(call, ko));
            }
        };
    };
    implement("getDevProperty", property(false));
    implement("setDevProperty", property(true));

    implement("apiRequest", [this](const ScriptCall& call) { passThrough(call, false); });
    implement("apiRNRequest", [this](const ScriptCall& call) { passThrough(call, true); });

    // No kit or no home gives an empty list, as does a home without devices; there is no failure
    // callback.
    implement("getDeviceList", [this](const ScriptCall& call) {
        auto k = kit();
        auto home = currentHome();
        Value list = Value::array();
        if (k && home)
            for (const auto& d : k->devicesOfHome(home->homeId())) {
                Value item = Value::dict({ { "devId", d->devId() }, { "name", d->name() }, { "pcc", d->pcc() },
                    { "iconUrl", d->iconUrl() }, { "nodeId", d->nodeId() },
                    { "uuid", d->originJson()["uuid"].stringValue() }, { "isOnline", d->isOnline() },
                    { "capability", Value(d->capability()) }, { "roomId", Value(d->roomId()) } });
                // The parent's id is handed over as meshId. It and productId are left out when
                // empty, so scripts must allow for missing keys.
                if (!d->parentId().empty())
                    item.set("meshId", d->parentId());
                if (!d->productId().empty())
                    item.set("productId", d->productId());
                list.append(item);
            }
        call.callback(0)({ list });
    });

    implement("getRoomsInCurrentHome", [this](const ScriptCall& call) {
        auto k = kit();
        auto home = currentHome();
        Value list = Value::array();
        if (k && home)
            for (const auto& room : k->roomsOfHome(home->homeId()))
                list.append(Value::dict({ { "roomId", Value(room->roomId()) }, { "name", room->name() } }));
        call.callback(0)({ list });
    });

    implement("addDeviceToRoom", [this](const ScriptCall& call) {
        auto k = kit();
        auto home = currentHome();
        // Read as a number first, so that zero and negative ids can be refused before anything is
        // sent.
        std::int64_t roomId = Value(call[0]).intValue();
        std::string deviceId = call[1].stringValue();
        if (!k || !home)
            return void(call.callback(3)(JVRCTPanelDeviceKit::notAvailable()));
        if (roomId <= 0 || deviceId.empty())
            return void(call.callback(3)(jvsdk_errorWithErrorCode(1501, "room or device id invalid")));
        k->addDeviceToRoom(roomId, home->homeId(), deviceId, answerEmpty(call, 2), answerError(call, 3));
    });

    implement("getMeshDeviceInfoByNodeId", [this](const ScriptCall& call) {
        const Value& nodeIds = call[0]["nodeIds"];
        if (!nodeIds.isArray() || nodeIds.count() == 0)
            return void(call.callback(2)(jvsdk_errorWithErrorCode(1501, "nodeIds is empty")));
        auto k = kit();
        auto home = currentHome();
        // Keyed by the node id in decimal, so node 5 is answered under "5". Nodes that match no
        // device are left out, and a repeated id writes the same entry again. With no kit or home
        // the object stays empty and still goes to the success callback.
        Value result = Value::dict();
        for (const auto& entry : nodeIds.arrayValue()) {
            std::int64_t node = entry.intValue();
            if (node == 0 || !k || !home)
                continue;
            // Node ids are compared as numbers. The search does not stop at a match, so if two
            // devices share a node, the later one's name stays.
            for (const auto& d : k->devicesOfHome(home->homeId()))
                if (Value(d->nodeId()).intValue() == node)
                    result.set(std::to_string(node), Value::dict({ { "name", d->name() } }));
        }
        call.callback(1)({ result });
    });
}
