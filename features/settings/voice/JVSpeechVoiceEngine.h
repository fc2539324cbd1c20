#pragma once
// JVSpeechVoiceEngine: the app's own voice engine behind JVVoiceProtocol.
// It hears over the cloud speech road (JVSmartSpeechService): the phone
// records, the cloud recognises and carries the command out. It is enabled
// for a signed-in user on a machine that can capture sound (a microphone,
// or the stand-in file), so the microphone entries show only then.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "modulekit/services/JVVoiceProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartSpeechService;

class JVSpeechVoiceEngine : public NSObject, public JVVoiceProtocol {
    JV_CLASS(JVSpeechVoiceEngine, NSObject)
public:
    JVSpeechVoiceEngine();
    // A service of the test's own.
    explicit JVSpeechVoiceEngine(std::shared_ptr<JVSmartSpeechService> speech);

    void initial(const std::string& iflyAppKey, const std::string& ggAppKey, bool isChinese) override;
    bool enabled(const std::string& iflyAppKey, const std::string& ggAppKey) override;
    void startListening() override;
    void finishSpeaking() override;
    void stopListening() override;
    std::shared_ptr<JVVoiceServiceDelegate> voiceServiceDelegate() const override;
    void setVoiceServiceDelegate(const std::shared_ptr<JVVoiceServiceDelegate>& delegate) override;

    JVSmartSpeechService& speech();

private:
    std::shared_ptr<JVSmartSpeechService> m_speech;
};
