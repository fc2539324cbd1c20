#include "sdk/base/speech/JarvoSmartSpeechService.h"

#include <algorithm>

#include "foundation/crypto/MessageDigest.h"
#include "foundation/helpers/JVDispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/api/JarvoRequest.h"

JV_REGISTER_CLASS(JarvoSmartSpeechService);

std::shared_ptr<JarvoSmartRequest> JarvoSmartSpeechService::request()
{
    std::lock_guard guard(m_lock);
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

std::size_t JarvoSmartSpeechService::runningRecognitionCount() const
{
    std::lock_guard guard(m_lock);
    return m_apiContainer.size();
}

void JarvoSmartSpeechService::remove(const std::shared_ptr<JarvoApi>& api)
{
    std::lock_guard guard(m_lock);
    std::erase(m_apiContainer, api);
}

void JarvoSmartSpeechService::convertToTextWithAudioData(const Bytes& audio, const std::string& audioRate,
    const std::string& audioType, std::int64_t homeId, TextSuccess success, JarvoSmartRequest::Failure failure)
{
    Value params = Value::dict({
        { "audio_type", audioType },
        { "sample_rate", audioRate },
        { "audio_channel", "1" },
        { "sample_bytes", "2" },
        { "ai_type", "asr" },
        { "home_id", std::to_string(homeId) },
        { "source", "appHelper" },
        { "audio_sign", hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, audio)) },
    });
    speechRequestWithApiName("jarvo.ai.speech.appHelper.asr", params, audio, "1.0",
        [success = std::move(success)](const Value& result) {
            if (success)
                success(result.isDictionary() ? result["asrText"].stringValue() : std::string());
        },
        std::move(failure));
}

void JarvoSmartSpeechService::executeCommandWithSpeechText(const std::string& text, std::int64_t homeId,
    JarvoSmartRequest::Success success, JarvoSmartRequest::Failure failure)
{
    request()->requestWithApiName("jarvo.ai.speech.appHelper.dm",
        Value::dict({ { "ai_type", "dm" }, { "home_id", std::to_string(homeId) }, { "source", "appHelper" },
            { "text", text } }),
        "1.0", std::move(success), std::move(failure));
}

void JarvoSmartSpeechService::speechRequestWithApiName(const std::string& apiName, const Value& parameter,
    const Bytes& voiceData, const std::string& version, JarvoApi::SuccessHandler success,
    JarvoApi::FailureHandler failure)
{
    std::weak_ptr<JarvoSmartSpeechService> weak = sharedFromThis<JarvoSmartSpeechService>();
    jvsdk_dispatch_async_on_main_thread([weak, apiName, parameter, voiceData, version, success, failure] {
        auto self = weak.lock();
        if (!self)
            return;
        auto request = JarvoRequest::requestWithApiName(apiName, version);
        request->setForSpeech(true);
        request->setVoiceData(voiceData);
        // Audio is no form: servers cap form bodies far below a recording.
        if (!voiceData.empty())
            request->setValue(std::string("application/octet-stream"), "Content-Type");
        for (const auto& [key, value] : parameter.dictionaryValue())
            request->addCommonParam(value, key);
        auto api = JarvoApi::create();
        {
            std::lock_guard guard(self->m_lock);
            self->m_apiContainer.push_back(api);
        }
        std::weak_ptr<JarvoApi> weakApi = api;
        api->postWithRequest(request,
            [weak, weakApi, success](const Value& result) {
                if (success)
                    success(result);
                if (auto self = weak.lock())
                    self->remove(weakApi.lock());
            },
            [weak, weakApi, failure](const NSError& error) {
                if (failure)
                    failure(error);
                if (auto self = weak.lock())
                    self->remove(weakApi.lock());
            });
    });
}
