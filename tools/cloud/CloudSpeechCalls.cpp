#include "tools/cloud/CloudSpeechCalls.h"

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/LocalCloud.h"

void CloudSpeechCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.ai.speech.appHelper.asr", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        const Value& p = call.common;
        if (p["ai_type"].stringValue() != "asr" || p["home_id"].stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "ai_type \"asr\" and a home_id are needed");
        std::string sign = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, call.body));
        // Without audio the app's body is its query text; the sign tells.
        std::string none = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, Bytes {}));
        if (p["audio_sign"].stringValue() == none)
            return CloudReply::ok(Value::dict({ { "asrText", "" } }));
        if (p["audio_sign"].stringValue() != sign)
            return CloudReply::error("PARAM_ERROR", "audio_sign does not match the audio");
        return CloudReply::ok(Value::dict({ { "asrText", stringFromBytes(call.body) } }));
    } });

    cloud.registerApi("jarvo.ai.speech.appHelper.dm", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        const Value& p = call.params;
        if (p["ai_type"].stringValue() != "dm" || p["text"].stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "ai_type \"dm\" and a text are needed");
        return CloudReply::ok(Value::dict({ { "reply", "OK: " + p["text"].stringValue() },
            { "homeId", p["home_id"].stringValue() } }));
    } });
}
