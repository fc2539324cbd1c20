#include "sdk/mesh/sig/JVSmartSIGMeshAPMUtil.h"
#include "sdk/mesh/sig/JVSIGMeshReportService.h"

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"
#include "sdk/mesh/sig/JVSIGMeshLightMath.h"
#include "sdk/mesh/sig/JVSIGMeshVendorFrame.h"

#define REPORT_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace sigreport {

std::uint16_t number(const Bytes& b) { return b.size() == 2 ? std::uint16_t(b[0] << 8 | b[1]) : 0; }

Bytes address(std::uint16_t a) { return Bytes { std::uint8_t(a >> 8), std::uint8_t(a) }; }

bool sameValue(const std::string& kind, const Value& cached, const Value& fresh)
{
    if (cached.isNil())
        return false;
    if (kind == "bool")
        return cached.boolValue() == fresh.boolValue();
    if (kind == "enum" || kind == "string")
        return cached.stringValue() == fresh.stringValue();
    if (kind == "value")
        return cached.intValue() == fresh.intValue();
    return false;
}

}

std::shared_ptr<JarvoSmartDeviceModel> JVSIGMeshReportService::deviceAt(const Bytes& address) const
{
    for (const auto& device : m_devices())
        if (device->deviceType() == 12 && hexDecode(device->nodeId()) == address)
            return device;
    return nullptr;
}

void JVSIGMeshReportService::vendorStatus(const Bytes& payload, const Bytes& address)
{
    if (payload.size() < 3 || payload[0] != JVSIGMeshVendorFrame::kHead) {
        REPORT_LOG(2, "Invaild vendor report of %zu bytes", payload.size());
        return;
    }
    auto device = deviceAt(address);
    if (!device)
        return;
    auto decoded = JVSIGMeshVendorFrame::decode(payload, device->schemaArray());
    if (!decoded)
        return;
    if (decoded->cutShort)
        REPORT_LOG(2, "parse finish: a record of node %s was cut short", device->nodeId().c_str());
    reportDevice(device, decoded->dps);
}

void JVSIGMeshReportService::onOffStatus(const Bytes& state, const Bytes& address)
{
    std::uint16_t from = sigreport::number(address);
    // Nodes have at most 8 elements, at addresses node..node+7.
    int element = from & 7;
    Bytes node = sigreport::address(std::uint16_t(from - element));
    std::string code = "switch_led";
    if (auto device = deviceAt(node)) {
        reportDevice(device, Value::dict());
        if (!device->pcc().empty() && device->pcc()[0] == '2')
            code = "switch_" + std::to_string(element + 1);
    }
    bool on = !state.empty() && state[0] != 0;
    updateIfChanged(code, node, [on](const JarvoSmartSchemaModel&) { return Value(on); });
}

void JVSIGMeshReportService::lightnessStatus(const Bytes& lightness, const Bytes& address)
{
    std::uint16_t l = sigreport::number(lightness);
    updateIfChanged("bright_value", address, [l](const JarvoSmartSchemaModel& s) {
        return Value(JVSIGMeshLightMath::brightFromLightness(l, s.property));
    });
}

void JVSIGMeshReportService::temperatureStatus(const Bytes& kelvin, const Bytes& address)
{
    std::uint16_t k = sigreport::number(kelvin);
    updateIfChanged("temp_value", address, [k](const JarvoSmartSchemaModel& s) {
        return Value(JVSIGMeshLightMath::tempFromKelvin(k, s.property));
    });
}

void JVSIGMeshReportService::hslStatus(const Bytes& hue, const Bytes& saturation, const Bytes& lightness,
    const Bytes& address)
{
    JVSIGMeshLightMath::HSL hsl { sigreport::number(hue), sigreport::number(saturation), sigreport::number(lightness) };
    updateIfChanged("colour_data", address,
        [hsl](const JarvoSmartSchemaModel&) { return Value(JVSIGMeshLightMath::colourTextFromHSL(hsl)); });
}

void JVSIGMeshReportService::modeStatus(const Bytes& mode, const Bytes& address)
{
    std::uint8_t m = mode.empty() ? 0 : mode[0];
    updateIfChanged("work_mode", address,
        [m](const JarvoSmartSchemaModel&) { return Value(JVSIGMeshLightMath::modeText(m)); });
}

void JVSIGMeshReportService::updateIfChanged(const std::string& code, const Bytes& address,
    const Calculation& calculation)
{
    for (const auto& device : m_devices()) {
        if (device->deviceType() != 12 || hexDecode(device->nodeId()) != address)
            continue;
        for (const auto& schema : device->schemaArray()) {
            if (schema.code != code)
                continue;
            if (schema.type != "obj")
                return;
            Value fresh = calculation(schema);
            if (sigreport::sameValue(schema.property.type, device->dps()[schema.dpId], fresh) && device->isMeshBleOnline())
                return;
            reportDevice(device, Value::dict({ { schema.dpId, fresh } }));
        }
    }
}

void JVSIGMeshReportService::reportDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& dps)
{
    if (!device)
        return;
    if (m_answered)
        m_answered(device->nodeId());
    JVSmartSIGMeshAPMUtil::putReport(device->devId(), dps);
    auto cache = JVMeshDeviceCacheService::sharedInstance();
    std::uint32_t address = JVMeshDeviceCacheService::addressOf(*device);
    if (device->isMeshBleOnline())
        cache->updateMeshDeviceDpsByDeviceAddress(address, dps, device->homeId(), 12);
    else
        cache->updateMeshDeviceDpsByDeviceAddress(address, dps, device->homeId(), true, 12);
}
