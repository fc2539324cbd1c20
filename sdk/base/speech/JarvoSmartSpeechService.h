#pragma once
// JarvoSmartSpeechService: the cloud side of the in-app voice assistant.
// Recognition sends the recorded audio itself as the body of a speech
// request to the environment's speech endpoint, its parameters in the URL
// ("jarvo.ai.speech.appHelper.asr"); a spoken command for the current home
// is an ordinary API call ("jarvo.ai.speech.appHelper.dm").
// docs/protocols.md, section 14.7.
//
//   speech->convertToTextWithAudioData(wav, "16000", "wav", homeId,
//       [](const std::string& text) { ... }, [](const NSError& e) { ... });
//
// Thread-safety: requests start on the main thread; completions run there.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JarvoSmartSpeechService : public NSObject {
    JV_CLASS(JarvoSmartSpeechService, NSObject)
public:
    using TextSuccess = std::function<void(const std::string& text)>;

    // A missing or non-dictionary result is the empty text.
    void convertToTextWithAudioData(const Bytes& audio, const std::string& audioRate, const std::string& audioType,
        std::int64_t homeId, TextSuccess success, JarvoSmartRequest::Failure failure);
    void executeCommandWithSpeechText(const std::string& text, std::int64_t homeId, JarvoSmartRequest::Success success,
        JarvoSmartRequest::Failure failure);
    // Every parameter becomes a common parameter (signed, in the URL).
    void speechRequestWithApiName(const std::string& apiName, const Value& parameter, const Bytes& voiceData,
        const std::string& version, JarvoApi::SuccessHandler success, JarvoApi::FailureHandler failure);

    std::size_t runningRecognitionCount() const;
    std::shared_ptr<JarvoSmartRequest> request();

private:
    void remove(const std::shared_ptr<JarvoApi>& api);

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<JarvoApi>> m_apiContainer;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
