/*
 * Turns one configuration result into a record of fields, each part read on its own, so a missing
 * or malformed part leaves the defaults in place. The audio part also writes to the service, under
 * the device id. What the service already remembers for the device, an audio mode or a definition,
 * wins over what the result says.
 */
#include "sdk/camera/kit/camera/JarvoSmartCameraConfigReader.h"

#include "sdk/camera/kit/service/JarvoSmartCameraService.h"

namespace {

// Lenient JSON: top-level fragments allowed; a bad text gives nothing.
Value parseLenient(const Value& text)
{
    // A part may arrive as JSON text or already parsed. A bare number or other scalar gives nil,
    // as does text that fails to parse.
    if (!text.isString())
        return text.isDictionary() || text.isArray() ? text : Value();
    return Value::fromJSON(text.stringValue()).value_or(Value());
}

void readAudio(const Value& attributes, const std::string& devId, JarvoSmartCameraService& service,
    JarvoSmartCameraConfigReader& out)
{
    if (!attributes.isDictionary())
        return;
    const Value& capabilities = attributes["hardwareCapability"];
    const Value& modes = attributes["callMode"];
    // Both lists must have entries: front() below relies on it. Returning here leaves the
    // service's stored audio settings untouched.
    if (!capabilities.isArray() || capabilities.arrayValue().empty() || !modes.isArray() || modes.arrayValue().empty())
        return;
    bool sound = false, talk = false;
    for (const auto& c : capabilities.arrayValue()) {
        sound = sound || c.intValue() == 1;
        talk = talk || c.intValue() == 2;
    }
    std::int64_t mode = service.audioModeForCamera(devId);
    // Stored mode 0 counts as unset. With 0 stored, modes [2, 1] store 2 and allow switching; [5]
    // is out of range, so it stores 0 with no switching.
    if (mode == 0)
        mode = modes.arrayValue().front().intValue();
    service.setAudioMode_forCamera(mode >= 0 && mode <= 2 ? mode : 0, devId);
    out.supportSound = sound;
    out.supportTalk = talk;
    service.setCouldChangedAudioMode_forCamera(modes.arrayValue().size() > 1, devId);
}

} // namespace

Value JarvoSmartCameraConfigReader::withoutSecrets(const Value& result)
{
    Value out = result;
    for (const char* key : { "password", "p2pConfig", "p2pId" })
        out.remove(key);
    return out;
}

JarvoSmartCameraConfigReader JarvoSmartCameraConfigReader::read(const Value& result, const std::string& devId,
    JarvoSmartCameraService& service)
{
    JarvoSmartCameraConfigReader out;
    out.configInfoData = withoutSecrets(result);
    Value skill = parseLenient(result["skill"]);
    if (skill.isDictionary() && skill["video_num"].isNumber())
        out.videoNum = skill["video_num"].intValue();
    Value panoramic = parseLenient(result["panoramicInfo"]);
    if (panoramic.isArray() && !panoramic.arrayValue().empty()) {
        Value byClarity = Value::dict({});
        for (const auto& element : panoramic.arrayValue())
            if (element.isDictionary() && !element["param"].isNil() && !element["clarity"].isNil())
                byClarity.set(element["clarity"].stringValue(), element["param"]);
        out.panoramicInfoDic = Value::dict({ { "panoramicInfo", byClarity } });
    }
    readAudio(result["audioAttributes"], devId, service, out);
    // Here 0 means nothing remembered. A remembered 3 gives HD off even when the result's clarity
    // is 4.
    std::int64_t remembered = service.definitionForCamera(devId);
    if (remembered != 0)
        out.HD = remembered > 3;
    else if (!result["vedioClarity"].isNil())
        out.HD = result["vedioClarity"].intValue() > 3;
    else
        out.HD = true;
    return out;
}
