#include "sdk/device/Service/JVDpStandardizeService.h"

#include <algorithm>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Service/JVDeviceKitLog.h"

namespace {

std::string plainText(const Value& value)
{
    if (value.isBool())
        return value.boolValue() ? "1" : "0";
    if (value.isString())
        return *value.asString();
    if (value.isNumber())
        return value.stringValue();
    return value.toJSON();
}

bool isSupported(const std::string& strategy)
{
    const auto& list = JVDpStandardizeService::JVSupportStrategy();
    return std::find(list.begin(), list.end(), strategy) != list.end();
}

Value parseObject(const std::string& text)
{
    auto parsed = Value::fromJSON(text);
    return parsed && parsed->isDictionary() ? *parsed : Value();
}

const JarvoSmartSchemaModel* schemaByCode(const std::vector<JarvoSmartSchemaModel>& schema, const std::string& code)
{
    for (const auto& s : schema)
        if (s.code == code)
            return &s;
    return nullptr;
}

} // namespace

const std::vector<std::string>& JVDpStandardizeService::JVSupportStrategy()
{
    static const std::vector<std::string> list { "default", "enum", "dj_v1_hsv_alg", "dj_v1_scene_alg",
        "cz_timer1_alg", "cz_timer2_alg", "dj_v2_color_alg", "dj_v2_contr_alg", "dj_v2_music_alg",
        "dj_v2_scene_alg" };
    return list;
}

Value JVDpStandardizeService::convertValue(const Value& value, const std::string& standardType,
    const Value& strategyValue)
{
    Value out = Value::dict();
    for (const auto& [code, rule] : strategyValue.dictionaryValue()) {
        std::string ruleText = rule.isString() ? *rule.asString() : rule.toJSON();
        if (ruleText.empty() || ruleText == "$") {
            out.set(code, value);
            continue;
        }
        Value mapping = parseObject(ruleText);
        if (mapping.isNil()) {
            out.set(code, ruleText);
            continue;
        }
        const Value& entry = mapping[plainText(value)];
        if (standardType == "Integer")
            out.set(code, entry.isNil() ? std::int64_t(0) : jvsdk_toInt(entry));
        else if (standardType == "Boolean")
            out.set(code, entry.isNil() ? false : jvsdk_toBool(entry));
        else if (!entry.isNil())
            out.set(code, entry);
    }
    return out;
}

Value JVDpStandardizeService::standardizePublishWithDpCodes(const Value& dpCodes,
    const JarvoSmartDeviceModel& device, std::optional<NSError>* error)
{
    Value result = Value::dict();
    auto schema = device.schemaArray();
    auto stand = device.standSchemaModel();
    bool standard = device.standard();
    for (const auto& [code, value] : dpCodes.dictionaryValue()) {
        if (standard) {
            if (auto s = schemaByCode(schema, code))
                result.set(s->dpId, value);
            continue;
        }
        if (!stand.isProductCompatibled()) {
            JV_DEVICE_LOG_WARN("⚠️👮 Warning! the pid " + device.productId() + " not compatibled");
            continue;
        }
        auto rule = std::find_if(stand.functionSchemaList.begin(), stand.functionSchemaList.end(),
            [&](const auto& f) { return f.standardCode == code; });
        if (rule == stand.functionSchemaList.end())
            continue;
        if (!isSupported(rule->strategyCode)) {
            JV_DEVICE_LOG_WARN("⚠️ Warning! pid " + device.productId() + " publish unsupport the strategy "
                + rule->strategyCode);
            continue;
        }
        Value produced = convertValue(value, rule->standardType, parseObject(rule->strategyValue));
        for (const auto& [productCode, productValue] : produced.dictionaryValue())
            if (auto s = schemaByCode(schema, productCode))
                result.set(s->dpId, productValue);
    }
    if (result.count() < dpCodes.count() || dpCodes.count() == 0) {
        JV_DEVICE_LOG_ERROR("dps invalid format devId:" + device.devId() + " dpCodes:" + dpCodes.toJSON());
        if (error)
            *error = jvsdk_errorWithErrorCode(JVSDKErrorIllegalDpData, "dpCodes data type error");
    }
    JV_DEVICE_LOG_INFO("publish dpCodes " + dpCodes.toJSON() + " --- convert dps " + result.toJSON());
    return result;
}

Value JVDpStandardizeService::standardizeReportWithDps(const Value& dps, const JarvoSmartDeviceModel& device,
    std::optional<NSError>* error)
{
    Value result = Value::dict();
    auto schema = device.schemaArray();
    auto stand = device.standSchemaModel();
    bool standard = device.standard();
    for (const auto& [id, value] : dps.dictionaryValue()) {
        auto s = std::find_if(schema.begin(), schema.end(), [&](const auto& x) { return x.dpId == id; });
        if (s == schema.end())
            continue;
        if (standard) {
            result.set(s->code, value);
            continue;
        }
        if (!stand.isProductCompatibled()) {
            JV_DEVICE_LOG_WARN("⚠️ Warning! the pid " + device.productId() + " not compatibled");
            continue;
        }
        auto rule = std::find_if(stand.statusSchemaList.begin(), stand.statusSchemaList.end(),
            [&](const auto& r) { return r.dpCode == s->code; });
        if (rule == stand.statusSchemaList.end())
            continue;
        if (!isSupported(rule->strategyCode)) {
            JV_DEVICE_LOG_WARN("⚠️ Warning! pid " + device.productId() + " report unsupport the strategy "
                + rule->strategyCode);
            continue;
        }
        Value strategy = parseObject(rule->strategyValue);
        if (strategy.isNil())
            continue;
        Value produced = convertValue(value, rule->standardType, strategy);
        for (const auto& [standardCode, standardValue] : produced.dictionaryValue())
            result.set(standardCode, standardValue);
    }
    if (result.count() > dps.count() || dps.count() == 0) {
        JV_DEVICE_LOG_ERROR("dps invalid format devId:" + device.devId() + " dps:" + dps.toJSON());
        if (error)
            *error = jvsdk_errorWithErrorCode(JVSDKErrorIllegalDpData, "dps data type error");
    }
    return result;
}
