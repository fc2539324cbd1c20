#include "sdk/mesh/sig/JVSIGMeshPublishService.h"

#include <cmath>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/JVSIGMeshLightMath.h"
#include "sdk/mesh/sig/JVSIGMeshSceneCompressUtil.h"
#include "sdk/mesh/sig/JVSIGMeshVendorFrame.h"
#include "sdk/mesh/sig/MeshErrors.h"

namespace publishplan {

Bytes be16(std::uint32_t value) { return Bytes { std::uint8_t(value >> 8), std::uint8_t(value) }; }

bool asksCurrent(const Value& value)
{
    return value.isNilOrNull() || (value.isDouble() && std::isnan(value.doubleValue()));
}

NSError badValue(const std::string& dpId, const std::string& why)
{
    return MeshErrors::make(MeshErrors::InvalidArgument, "data point " + dpId + ": " + why);
}

Result<std::int64_t> whole(const JarvoSmartSchemaModel& schema, const Value& value)
{
    if (!value.isNumber() || (value.isDouble() && !std::isfinite(value.doubleValue())))
        return std::unexpected(badValue(schema.dpId, "not a number"));
    return value.intValue();
}

Result<Bytes> vendorFrame(const JarvoSmartSchemaModel& schema, const Value& value)
{
    JV_TRY(Bytes record, JVSIGMeshVendorFrame::encodeRecord(schema, value));
    record.insert(record.begin(), JVSIGMeshVendorFrame::kHead);
    return record;
}

// One point of the standard road.
Result<JVSIGMeshPublishService::Send> standard(const JarvoSmartSchemaModel& schema, const Value& value,
    std::uint16_t destination, bool unack)
{
    using Math = JVSIGMeshLightMath;
    Bytes to = be16(destination);
    if (asksCurrent(value))
        return std::unexpected(badValue(schema.dpId, "a query needs the vendor road"));
    if (auto offset = Math::switchOffset(schema.code)) {
        if (!value.isBool() && !value.isNumber())
            return std::unexpected(badValue(schema.dpId, "not a boolean"));
        JV_TRY(auto set, JVSIGMeshCommondModel::genericOnOffSet(Bytes { std::uint8_t(value.boolValue() ? 1 : 0) }, unack));
        return JVSIGMeshPublishService::Send { be16(destination + std::uint32_t(*offset)), set };
    }
    if (schema.code == "bright_value") {
        JV_TRY(std::int64_t bright, whole(schema, value));
        JV_TRY(std::uint16_t lightness, Math::lightnessFromBright(bright, schema.property));
        JV_TRY(auto set, JVSIGMeshCommondModel::lightLightnessSet(be16(lightness), unack));
        return JVSIGMeshPublishService::Send { to, set };
    }
    if (schema.code == "temp_value") {
        JV_TRY(std::int64_t temp, whole(schema, value));
        JV_TRY(std::uint16_t kelvin, Math::kelvinFromTemp(temp, schema.property));
        JV_TRY(auto set, JVSIGMeshCommondModel::lightCTLTemperatureSet(be16(kelvin), Bytes { 0, 0 }, unack));
        return JVSIGMeshPublishService::Send { to, set };
    }
    if (schema.code == "colour_data") {
        JV_TRY(auto hsl, Math::hslFromColourText(value.stringValue()));
        JV_TRY(auto set,
            JVSIGMeshCommondModel::lightHSLSet(be16(hsl.lightness), be16(hsl.hue), be16(hsl.saturation), unack));
        return JVSIGMeshPublishService::Send { to, set };
    }
    if (schema.code == "work_mode")
        return JVSIGMeshPublishService::Send { to,
            JVSIGMeshCommondModel::vendorData(Bytes { Math::modeNumber(value.stringValue()) }, unack) };
    JarvoSmartSchemaModel entry = schema;
    Value sent = value;
    if (schema.code == "scene_data" || schema.code == "music_data") {
        auto packed = schema.code == "scene_data" ? JVSIGMeshSceneCompressUtil::compressScene(value.stringValue())
                                                  : JVSIGMeshSceneCompressUtil::compressMusic(value.stringValue());
        if (!packed)
            return std::unexpected(badValue(schema.dpId, "not a scene or music text"));
        entry.type = "raw";
        sent = base64Encode(*packed);
    }
    JV_TRY(Bytes frame, vendorFrame(entry, sent));
    return JVSIGMeshPublishService::Send { to, JVSIGMeshCommondModel::vendorData(frame, unack) };
}

Result<std::uint16_t> address(const std::string& destination)
{
    auto bytes = destination.size() == 4 ? hexDecode(destination) : std::nullopt;
    if (!bytes || ((*bytes)[0] == 0 && (*bytes)[1] == 0))
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "no mesh address " + destination));
    return std::uint16_t((*bytes)[0] << 8 | (*bytes)[1]);
}

}

Result<std::vector<JVSIGMeshPublishService::Send>> JVSIGMeshPublishService::plan(const std::string& destination,
    const std::string& pcc, const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps, bool useUnacknowledged)
{
    JV_TRY(std::uint16_t to, publishplan::address(destination));
    for (const auto& [dpId, value] : dps.dictionaryValue()) {
        bool known = false;
        for (const auto& s : schema)
            known = known || s.dpId == dpId;
        if (!known)
            return std::unexpected(MeshErrors::make(MeshErrors::UnsupportedDataPoint,
                "data point " + dpId + " is not in the product's schema"));
    }
    std::vector<Send> sends;
    if (!JVSIGMeshLightMath::needUseVendor(pcc)) {
        for (const auto& entry : schema)
            if (dps.dictionaryValue().count(entry.dpId)) {
                JV_TRY(Send send, publishplan::standard(entry, dps[entry.dpId], to, useUnacknowledged));
                sends.push_back(std::move(send));
            }
        return sends;
    }
    Bytes frame { JVSIGMeshVendorFrame::kHead };
    std::vector<std::string> asked;
    for (const auto& entry : schema) {
        if (!dps.dictionaryValue().count(entry.dpId))
            continue;
        const Value& value = dps[entry.dpId];
        if (publishplan::asksCurrent(value)) {
            asked.push_back(entry.dpId);
            continue;
        }
        JV_TRY(Bytes record, JVSIGMeshVendorFrame::encodeRecord(entry, value));
        frame.insert(frame.end(), record.begin(), record.end());
    }
    // The query goes first and always unacknowledged: its answer is the report.
    if (!asked.empty()) {
        JV_TRY(Bytes query, JVSIGMeshVendorFrame::queryFrame(asked));
        sends.push_back({ publishplan::be16(to), JVSIGMeshCommondModel::vendorQuery(query) });
    }
    if (frame.size() > 1)
        sends.push_back({ publishplan::be16(to), JVSIGMeshCommondModel::vendorData(frame, useUnacknowledged) });
    return sends;
}

Result<std::vector<JVSIGMeshPublishService::Send>> JVSIGMeshPublishService::planQuery(
    const std::vector<std::string>& dpIds, const std::string& destination, const std::string& pcc)
{
    JV_TRY(std::uint16_t to, publishplan::address(destination));
    if (!JVSIGMeshLightMath::needUseVendor(pcc) || dpIds.empty())
        return std::vector<Send> {};
    JV_TRY(Bytes query, JVSIGMeshVendorFrame::queryFrame(dpIds));
    return std::vector<Send> { { publishplan::be16(to), JVSIGMeshCommondModel::vendorQuery(query) } };
}
