/*
 * Picks the road of a device publish in two steps: inputsFor gathers a snapshot from the record,
 * the online tables, the LAN link and the channel, and choose decides from that snapshot alone.
 * The first matching rule wins, so the order of the tests is the priority.
 */
#include "sdk/device/Objects/JVDevicePublishRoad.h"

#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanDeviceLink.h"

const char* jvDeviceRoadName(JVDeviceRoad road)
{
    switch (road) {
    case JVDeviceRoad::Bluetooth: return "bluetooth";
    case JVDeviceRoad::NBIoT: return "nbiot";
    case JVDeviceRoad::Lan: return "lan";
    case JVDeviceRoad::Mqtt: return "mqtt";
    case JVDeviceRoad::Http: return "http";
    }
    return "?";
}

JVDeviceRoad JVDevicePublishRoad::cloudRoad(const Inputs& in)
{
    // A target at 2.2 with the channel up and no cloud id takes MQTT; at 1.0 it takes HTTP.
    return in.targetPv >= 2.0 && in.mqttConnected && !in.targetHasCloudId ? JVDeviceRoad::Mqtt : JVDeviceRoad::Http;
}

JVDeviceRoad JVDevicePublishRoad::choose(const Inputs& in)
{
    bool wifiOrCellular = (in.capability & 0b11) != 0;
    // With capability 0b100 neither low bit is set, so being online over Bluetooth is enough; with
    // 0b101 the device must also not be online through the cloud.
    if ((in.ability == 5 || in.kind == 1) && in.bleOnline && (!wifiOrCellular || !in.bleCloudOnline))
        return JVDeviceRoad::Bluetooth;
    // Kind 6 takes this road even when bleOnline is false, and whatever the mode.
    if (in.kind == 6)
        return JVDeviceRoad::Bluetooth;
    if (in.kind == 12 && !in.gatewayOnline && in.meshBleOnline)
        return JVDeviceRoad::Bluetooth;
    if (in.kind == 3)
        return JVDeviceRoad::NBIoT;
    if (in.mode == LanOnly)
        return JVDeviceRoad::Lan;
    if (in.mode == InternetOnly)
        return cloudRoad(in);
    // Any mode other than 0 and 1 ends here, not just Automatic.
    return in.lanLinked ? JVDeviceRoad::Lan : cloudRoad(in);
}

std::string JVDevicePublishRoad::lanGatewayId(const JarvoSmartDeviceModel& device, unsigned mode)
{
    if (mode == LanOnly || device.parentId().empty())
        return device.devId();
    return device.parentId();
}

JVDevicePublishRoad::Inputs JVDevicePublishRoad::inputsFor(const JarvoSmartDeviceModel& device, unsigned mode)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto ble = JVBLEOnlineStatus::sharedInstance();
    Inputs in;
    in.kind = device.deviceType();
    in.ability = device.ability();
    in.capability = device.capability();
    in.bleOnline = ble->isOnline(device.devId());
    in.bleCloudOnline = ble->isBLECloudOnline(device.devId());
    std::shared_ptr<JarvoSmartDeviceModel> gateway;
    if (!device.parentId().empty())
        gateway = cache->getDeviceInfoWithDevId(device.parentId());
    in.gatewayOnline = gateway && gateway->isOnline();
    in.meshBleOnline = device.isMeshBleOnline();
    in.mode = mode;
    // Asked with Automatic whatever the mode, because choose reads lanLinked only on its automatic
    // branch.
    in.lanLinked = JVLanDeviceLink::current()->isLinked(lanGatewayId(device, Automatic));
    bool viaGateway = !device.nodeId().empty() && !device.parentId().empty();
    const JarvoSmartDeviceModel* target = viaGateway ? gateway.get() : &device;
    // A sub-device whose gateway record is not found has no target; its version stays 0, which
    // leads the cloud road to HTTP.
    in.targetPv = target ? target->pv() : 0;
    in.targetHasCloudId = target && !target->cloudId().empty();
    in.mqttConnected = jvDeviceKitChannel()->connectState() == 2;
    return in;
}
