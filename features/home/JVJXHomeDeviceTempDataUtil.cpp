/*
 * Remembers which tiles have their quick panel open, as a set of keys in memory that is read from
 * the key-value store at construction. Lookups and changes build their key the same way, and each
 * change writes the whole set back.
 */
#include "features/home/JVJXHomeDeviceTempDataUtil.h"

#include "foundation/kv/JVSLKVOperator.h"

std::shared_ptr<JVJXHomeDeviceTempDataUtil> JVJXHomeDeviceTempDataUtil::sharedInstance()
{
    // The instance is never destroyed, so it stays usable during static destruction at exit.
    static auto& instance = *new auto(std::make_shared<JVJXHomeDeviceTempDataUtil>());
    return instance;
}

JVJXHomeDeviceTempDataUtil::JVJXHomeDeviceTempDataUtil()
{
    Value stored = JVSLKVOperator::arrayValueForKey(kStatusKey);
    for (const auto& key : stored.arrayValue())
        if (key.isString())
            m_statusSet.insert(key.stringValue());
}

std::string JVJXHomeDeviceTempDataUtil::deviceKeyWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    std::string key;
    std::int64_t homeId = 0, roomId = 0;
    if (group) {
        key = group->groupId();
        homeId = group->homeId();
        roomId = group->roomId();
    } else if (device) {
        key = device->devId();
        homeId = device->homeId();
        roomId = device->roomId();
    }
    // Zero ids are left out: device "d1" in home 12 with room 0 gives "d1_12". Moving a tile to
    // another room changes its key, so its stored state no longer matches.
    if (homeId != 0)
        key += "_" + std::to_string(homeId);
    if (roomId != 0)
        key += "_" + std::to_string(roomId);
    return key;
}

bool JVJXHomeDeviceTempDataUtil::isFoldWithDeviceModel(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group) const
{
    // True means the panel is open, because the set holds unfolded tiles.
    return m_statusSet.contains(deviceKeyWithDevice(device, group));
}

void JVJXHomeDeviceTempDataUtil::updateFoldStatus(bool folded, const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    auto key = deviceKeyWithDevice(device, group);
    // Folding removes the key, so a tile never touched counts as folded.
    if (folded)
        m_statusSet.erase(key);
    else
        m_statusSet.insert(key);
    Value::Array keys;
    for (const auto& k : m_statusSet)
        keys.push_back(Value(k));
    JVSLKVOperator::setArrayValue(Value(std::move(keys)), kStatusKey);
}

void JVJXHomeDeviceTempDataUtil::removeAllStatus()
{
    m_statusSet.clear();
    JVSLKVOperator::removeValueForKey(kStatusKey);
}
