/*
 * Turns the kit's devices, groups and scenes into flat records for a watch, and carries those
 * records to and from dictionaries. The record makers for devices and groups share one step that
 * finds the switch point and reads its state. Reading a dictionary is lenient: a value of the
 * wrong kind becomes "" or false instead of an error. What is worked out from the kit's records,
 * such as being a shortcut, is not written to the dictionary, so a record read back does not have
 * it.
 */
#include "features/settings/watch/JVWatchModels.h"

#include <algorithm>
#include <cctype>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace {

// Only a wholly blank text is emptied; any other keeps its outer spaces, so " Lamp " stays as it
// is and "  " becomes "".
std::string text(const std::string& value)
{
    bool blank = std::all_of(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\t'; });
    return blank ? std::string() : value;
}

// Numbers are not converted: an id given as the number 12 reads as "", not "12".
std::string textOf(const Value& value)
{
    return value.isString() ? value.stringValue() : std::string();
}

// Texts must match exactly: "1" and "true" count as true, "TRUE" or "on" as false, and so does any
// kind not handled here.
bool truthOf(const Value& value)
{
    if (value.isBool() || value.isNumber())
        return value.boolValue();
    if (value.isString())
        return value.stringValue() == "1" || value.stringValue() == "true";
    return false;
}

// Without a switch point the record is left untouched, so isShortcut stays false and dpId empty.
// The state is looked up under the id's text form: the integer id 1 reads dps["1"].
void fillSwitch(JVWatchDeviceModel& record, const Value& pointId, const Value& dps)
{
    std::string id = JVWatchDeviceModel::switchPointText(pointId);
    if (id.empty())
        return;
    record.isShortcut = true;
    record.dpId = id;
    record.dpValue = truthOf(dps[id]);
}

} // namespace

std::string JVWatchDeviceModel::switchPointText(const Value& id)
{
    if (id.isNilOrNull())
        return {};
    if (id.isString()) {
        // The lowered copy serves the comparison alone; an id that passes goes back in its own
        // letter case. "Null" gives "", "Switch_1" stays "Switch_1".
        std::string lowered = id.stringValue();
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char may hold in UTF-8 text.
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return lowered == "null" ? std::string() : id.stringValue();
    }
    if (id.isInteger())
        return std::to_string(id.intValue());
    return id.toJSON();
}

JVWatchDeviceModel JVWatchDeviceModel::withDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device)
{
    JVWatchDeviceModel record;
    if (!device)
        return record;
    record.deviceModel = device;
    record.devId = device->devId();
    record.deviceName = device->name();
    record.deviceIcon = device->iconUrl();
    record.isOnline = device->isOnline();
    fillSwitch(record, Value(device->switchDp()), device->dps());
    return record;
}

JVWatchDeviceModel JVWatchDeviceModel::withGroup(const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    JVWatchDeviceModel record;
    if (!group)
        return record;
    record.groupModel = group;
    Value product = group->productInfo();
    // A group has no device id or switch point of its own here; both come from its product, read
    // as a device. If the product is no dictionary, devId stays empty and the group is no
    // shortcut.
    record.deviceModel = product.isDictionary() ? JarvoSmartDeviceModel::fromJSON(product) : nullptr;
    record.isGroup = true;
    record.devId = record.deviceModel ? record.deviceModel->devId() : std::string();
    record.groupId = group->groupId();
    record.deviceName = group->name();
    record.deviceIcon = group->iconUrl();
    // A group counts as online whatever its members' state; none of them is asked.
    record.isOnline = true;
    // The product says which point is the switch, while the group's own dps say whether it is on.
    fillSwitch(record, record.deviceModel ? Value(record.deviceModel->switchDp()) : Value(), group->dps());
    return record;
}

// isShortcut, seq and the two model pointers keep their defaults, even when the dictionary names a
// dpId.
JVWatchDeviceModel JVWatchDeviceModel::withDictionary(const Value& d)
{
    JVWatchDeviceModel record;
    record.devId = textOf(d["devId"]);
    record.groupId = textOf(d["groupId"]);
    record.isGroup = truthOf(d["isGroup"]);
    record.deviceName = textOf(d["deviceName"]);
    record.deviceIcon = textOf(d["deviceIcon"]);
    record.dpId = textOf(d["dpId"]);
    record.dpValue = truthOf(d["dpValue"]);
    record.isOnline = truthOf(d["isOnline"]);
    return record;
}

Value JVWatchDeviceModel::dictionary() const
{
    return Value::dict({ { "devId", text(devId) }, { "groupId", text(groupId) }, { "isGroup", isGroup },
        { "deviceName", text(deviceName) }, { "deviceIcon", text(deviceIcon) }, { "dpId", text(dpId) }, { "dpValue", dpValue },
        { "isOnline", isOnline } });
}

JVWatchSceneModel JVWatchSceneModel::withScene(const std::shared_ptr<JarvoSmartSceneModel>& scene)
{
    JVWatchSceneModel record;
    if (!scene)
        return record;
    record.sceneModel = scene;
    record.sceneId = scene->sceneId;
    record.code = scene->code;
    record.name = scene->name;
    record.enabled = scene->enabled;
    record.subTitle = scene->subTitle;
    record.editIcon = scene->editIcon;
    record.displayIcon = scene->displayIcon;
    record.background = scene->background;
    record.isShortcut = scene->conditions.empty();
    return record;
}

// As with devices, isShortcut, seq and sceneModel are not restored from the dictionary.
JVWatchSceneModel JVWatchSceneModel::withDictionary(const Value& d)
{
    JVWatchSceneModel record;
    record.sceneId = textOf(d["sceneId"]);
    record.code = textOf(d["code"]);
    record.name = textOf(d["name"]);
    record.enabled = truthOf(d["enabled"]);
    record.subTitle = textOf(d["subTitle"]);
    record.editIcon = textOf(d["editIcon"]);
    record.displayIcon = textOf(d["displayIcon"]);
    record.background = textOf(d["background"]);
    return record;
}

Value JVWatchSceneModel::dictionary() const
{
    return Value::dict({ { "sceneId", text(sceneId) }, { "code", text(code) }, { "name", text(name) }, { "enabled", enabled },
        { "subTitle", text(subTitle) }, { "editIcon", text(editIcon) }, { "displayIcon", text(displayIcon) },
        { "background", text(background) } });
}
