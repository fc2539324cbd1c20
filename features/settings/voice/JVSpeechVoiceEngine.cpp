/*
 * Passes the listening calls and the delegate on to one speech service. A constructor may supply
 * it; otherwise the first call that needs it fetches the shared one, so its delegate is then
 * shared with other users of that instance.
 */
#include "features/settings/voice/JVSpeechVoiceEngine.h"

#include "features/settings/voice/JVSmartSpeechService.h"
#include "platform/audio/JVAudioSource.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_REGISTER_CLASS(JVSpeechVoiceEngine);

JVSpeechVoiceEngine::JVSpeechVoiceEngine() = default;

JVSpeechVoiceEngine::JVSpeechVoiceEngine(std::shared_ptr<JVSmartSpeechService> speech)
    : m_speech(std::move(speech))
{
}

JVSmartSpeechService& JVSpeechVoiceEngine::speech()
{
    // Made on first use, as the recorder is made with its first screen.
    if (!m_speech)
        m_speech = JVSmartSpeechService::sharedInstance();
    return *m_speech;
}

void JVSpeechVoiceEngine::initial(const std::string&, const std::string&, bool)
{
    // The cloud road needs no keys of a speech vendor.
}

bool JVSpeechVoiceEngine::enabled(const std::string&, const std::string&)
{
    // The keys are ignored. A missing user counts as signed out, and the microphone is asked about
    // only after the login test passes.
    auto user = JarvoSmartUser::sharedInstance();
    return user && user->isLogin() && JVAudioSources::hasMicrophone();
}

void JVSpeechVoiceEngine::startListening() { speech().startListening(); }

void JVSpeechVoiceEngine::finishSpeaking() { speech().finishSpeaking(); }

void JVSpeechVoiceEngine::stopListening() { speech().stopListening(); }

std::shared_ptr<JVVoiceServiceDelegate> JVSpeechVoiceEngine::voiceServiceDelegate() const
{
    // Reads the member directly, so merely asking for the delegate does not fetch the service.
    return m_speech ? m_speech->delegate() : nullptr;
}

void JVSpeechVoiceEngine::setVoiceServiceDelegate(const std::shared_ptr<JVVoiceServiceDelegate>& delegate)
{
    speech().setDelegate(delegate);
}
