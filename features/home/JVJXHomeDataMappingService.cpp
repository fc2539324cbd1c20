/*
 * Turns a device or group record into the finished tile record. mapping() fills one entity step by
 * step, and later helpers read what earlier ones stored in it: the upgrading flag feeds a device's
 * online test, and the online flag feeds the switch state, the status line and the quick items.
 * When both a group and a device are given, the group decides name, id, order and icon. Icons are
 * found through a per-thread map pointer that mapping() sets for its own duration, so the helpers
 * need no map parameter.
 */
#include "features/home/JVJXHomeDataMappingService.h"

#include "features/home/JVHomeDpTexts.h"
#include "features/home/JVHomeWarningTimeText.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "uikit/iconfont/JVIconfontService.h"

namespace {

// Either capability, 0 or 1, is enough; the Bluetooth and online tests both branch on this.
bool hasWifiBit(const JarvoSmartDeviceModel& device)
{
    return device.capabilityIsSupport(0) || device.capabilityIsSupport(1);
}

// The map of the tile being mapped, when its caller read one.
thread_local const Value* t_iconMap = nullptr;

std::string icon(const std::string& key)
{
    // Without a map the font service is asked by key. With one, a missing, non-string or empty
    // entry gives an empty icon, and the service is not asked by key instead.
    if (!t_iconMap)
        return JVIconfontService::iconForKey(key).value_or("");
    const Value& entry = (*t_iconMap)[key];
    if (!entry.isString() || entry.stringValue().empty())
        return "";
    return JVIconfontService::glyphForHex(entry.stringValue()).value_or("");
}

// Puts back the pointer it found on every way out of mapping(), so no pointer to a caller's map
// outlives the call and a nested mapping returns to the outer map.
struct IconMapScope {
    explicit IconMapScope(const Value* map) : previous(t_iconMap) { t_iconMap = map; }
    ~IconMapScope() { t_iconMap = previous; }
    const Value* previous;
};

void useColours(JVJXHomeDataEntity& entity, const JVJXHomeDataMappingService::Colours& colours)
{
    entity.statusColor = colours.text;
    entity.statusBorderColor = colours.border;
    entity.statusBackgroundColor = colours.background;
}

} // namespace

std::string JVJXHomeDataMappingService::switchDpText(const JarvoSmartDeviceModel& device)
{
    if (!device.switchDp().empty())
        return device.switchDp();
    return jvsdk_toString(device.originJson()["switchDp"]).value_or("");
}

Value JVJXHomeDataMappingService::quickOpDps(const JarvoSmartDeviceModel& device)
{
    Value dps = device.quickOpDps();
    // An empty list on the record counts as none, so the cloud JSON is consulted then as well.
    return dps.isArray() && !dps.isEmpty() ? dps : device.originJson()["quickOpDps"];
}

Value JVJXHomeDataMappingService::displayDps(const JarvoSmartDeviceModel& device)
{
    Value dps = device.displayDps();
    return dps.isArray() && !dps.isEmpty() ? dps : device.originJson()["displayDps"];
}

std::int64_t JVJXHomeDataMappingService::switchDp(const JarvoSmartDeviceModel& device)
{
    // The id is kept as text and converted here: "20" gives 20. Callers read a result above 0 as
    // having a switch.
    return jvsdk_toInt(Value(switchDpText(device)));
}

bool JVJXHomeDataMappingService::upgrading(const JarvoSmartDeviceModel& device)
{
    return jvsdk_toBool(device.originJson()["upgrading"]);
}

bool JVJXHomeDataMappingService::isBluetooth(const JVJXHomeDataEntity& entity)
{
    if (!entity.deviceModel)
        return false;
    auto type = entity.deviceModel->deviceType();
    // One of these types alone is not enough: a type 1 device with capability 0 or 1 is not marked
    // Bluetooth.
    return (type == 1 || type == 6 || type == 11 || type == 12) && !hasWifiBit(*entity.deviceModel);
}

bool JVJXHomeDataMappingService::isDeivceOnline(const JVJXHomeDataEntity& entity)
{
    if (entity.isGroup)
        return true;
    if (!entity.deviceModel)
        return false;
    const auto& device = *entity.deviceModel;
    auto type = device.deviceType();
    // Comes before the upgrading test on purpose: a type 1 device without capability 0 or 1 keeps
    // its own online state during an upgrade, while other devices count as offline until it ends.
    if (type == 1 && !hasWifiBit(device))
        return device.isOnline();
    if (entity.isUpgrading)
        return false;
    if (type == 1) {
        auto ble = JVBLEOnlineStatus::sharedInstance();
        // Without a cloud connection the local Bluetooth state decides alone; with one, control
        // falls through to the device's own flag at the end.
        if (!ble->isBLECloudOnline(device.devId()))
            return ble->isOnline(device.devId());
    }
    if (type == 6)
        return device.attributeIsSupport(12);
    return device.isOnline();
}

bool JVJXHomeDataMappingService::switchStatus(const JVJXHomeDataEntity& entity)
{
    // An offline device shows as off whatever its last stored switch value was. isOnline must
    // therefore be set before this is called.
    if (!entity.isGroup && !entity.isOnline)
        return false;
    if (!entity.deviceModel)
        return false;
    auto dp = switchDp(*entity.deviceModel);
    return jvsdk_toBool(entity.deviceModel->dps()[std::to_string(dp)]);
}

void JVJXHomeDataMappingService::statusDisplay(const std::optional<JarvoDeviceNoticeModel>& notice,
    JVJXHomeDataEntity& entity)
{
    // The default colours are set first and stay unless a warning of level 2 or 3 replaces them; a
    // warning of level 1 is shown in the default colours.
    entity.showIconMask = !entity.isOnline;
    useColours(entity, kDefaultColours);
    std::vector<JVSHDeviceStatusItemEntity> items;
    const auto& device = entity.deviceModel;
    if (!entity.isOnline) {
        items.push_back({ std::nullopt, jv_localized("devicelist_offline_remind"), "", false });
    } else if (notice && notice->warnLevel != 0) {
        items.push_back({ icon("icon-dp_notice"), JVHomeWarningTimeText::dateText(notice->latestWarnTime),
            JVHomeWarningTimeText::timeText(notice->latestWarnTime), true });
        if (notice->warnLevel == 3)
            useColours(entity, kWarningLevel3);
        else if (notice->warnLevel == 2)
            useColours(entity, kWarningLevel2);
    } else if (device && switchDp(*device) == 0) {
        auto texts = JVHomeDpTexts::fromDevice(*device);
        Value shown = displayDps(*device);
        for (const auto& id : shown.arrayValue()) {
            // The limit counts items added, not ids visited: with four ids of which the first has
            // no schema, the second and third are shown.
            if (items.size() == 2)
                break;
            auto schema = texts.getSchemaByDpId(id);
            if (!schema)
                continue;
            items.push_back({ icon(schema->iconname), texts.localizedDpValue(*schema, false).value_or(""), "", false });
        }
    }
    // Runs last because it replaces whatever was gathered. An upgrading device has often just been
    // given the offline reminder, since the online test reports it offline.
    if (device && !entity.isGroup && upgrading(*device))
        items = { { std::nullopt, jv_localized("ipc_firmware_upgrade_txt"), "", false } };
    entity.statusData = std::move(items);
    entity.showBoldFont = true;
}

void JVJXHomeDataMappingService::statusQuick(JVJXHomeDataEntity& entity)
{
    // Leaves quickDatas unset, which differs from the empty list stored below for a tile that has
    // no quick points.
    if (entity.groupModel && entity.groupModel->standard())
        return;
    std::vector<JVJXHomeQuickDataEntity> items;
    if (entity.deviceModel) {
        const auto& device = *entity.deviceModel;
        auto texts = JVHomeDpTexts::fromDevice(device);
        Value dpName = device.dpName();
        auto sw = switchDp(device);
        std::size_t position = 0;
        Value quick = quickOpDps(device);
        for (const auto& id : quick.arrayValue()) {
            // An id without a schema still yields an item, built from an empty schema, so
            // positions and colours follow the id list.
            auto schema = texts.getSchemaByDpId(id).value_or(JarvoSmartSchemaModel {});
            std::string title = texts.localizedDpName(schema, true).value_or("");
            if (title.empty())
                title = JVHomeDpTexts::nameKey(schema.code, true);
            // A name stored for this point in dpName wins over the localized name and the name
            // key.
            std::string userName = jvsdk_toString(dpName[jvsdk_toString(id).value_or("")]).value_or("");
            if (!userName.empty())
                title = userName;
            bool enable = entity.isOnline;
            // With a main switch, the items are enabled only while it is on; without one, being
            // online is enough.
            if (sw > 0)
                enable = jvsdk_toBool(texts.dps[std::to_string(sw)]);
            items.push_back({ icon(schema.iconname), title, texts.localizedDpValue(schema, true).value_or(""),
                kQuickColours[position % 4], id, enable && entity.isOnline });
            ++position;
        }
    }
    entity.quickDatas = std::move(items);
}

JVJXHomeDataEntity JVJXHomeDataMappingService::mapping(const JVHomeTileSource& source)
{
    IconMapScope icons(source.iconMap);
    JVJXHomeDataEntity entity;
    const auto& group = source.group;
    const auto& device = source.device;
    entity.devId = device ? device->devId() : "";
    if (group)
        entity.groupId = group->groupId();
    entity.deviceModel = device;
    entity.groupModel = group;
    entity.isGroup = group != nullptr;
    // Must be set before isDeivceOnline() reads it further down. It stays false for a group.
    entity.isUpgrading = !group && device && upgrading(*device);

    std::int64_t roomId = 0;
    if (group) {
        entity.name = group->name();
        entity.devId = group->groupId();
        entity.displayOrder = group->displayOrder();
        entity.homeDisplayOrder = group->homeDisplayOrder();
        roomId = group->roomId();
    } else if (device) {
        entity.name = device->name();
        entity.displayOrder = device->displayOrder();
        entity.homeDisplayOrder = device->homeDisplayOrder();
        roomId = device->roomId();
    }
    // A given room names the tile directly; otherwise the callback is asked, and only for a room
    // id above 0.
    if (source.room)
        entity.room = source.room->name();
    else if (roomId > 0 && entity.room.empty() && source.roomName)
        entity.room = source.roomName(roomId, source.homeId);

    // Drops any device passed along with the group, so the Bluetooth test answers false and the
    // group's own model can take its place below.
    if (group)
        entity.deviceModel = nullptr;
    entity.isBluetooth = isBluetooth(entity);
    entity.isOnline = isDeivceOnline(entity);

    if (group) {
        // A group whose product is not cached yet still gets a tile.
        auto model = JarvoSmartDeviceModel::fromJSON(
            source.groupProductInfo.isDictionary() ? source.groupProductInfo : Value::dict());
        // The product record supplies the point definitions, while names and current values come
        // from the group. Both must be in place before the switch and quick items are read.
        model->setDpName(group->dpName());
        model->setDps(group->dps());
        entity.deviceModel = model;
        entity.iconUrl = group->iconUrl();
    } else if (device) {
        entity.iconUrl = device->iconUrl();
    }
    entity.isQuickToggle = entity.deviceModel && switchDp(*entity.deviceModel) > 0 && !(group && group->standard());
    // Takes the source's device and group, not the entity's model, which for a group is built from
    // product data and does not identify the tile.
    entity.showQuickControlView = JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(device, group);
    entity.isOpen = switchStatus(entity);
    // Both calls need the final deviceModel and isOnline, so they come last.
    statusDisplay(source.notice, entity);
    statusQuick(entity);
    return entity;
}
