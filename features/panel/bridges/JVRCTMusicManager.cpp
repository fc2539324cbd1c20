/*
 * Binds the panel's script methods to one analyser subscription, made the first time a method
 * needs it and kept until the module dies. Voice calls flip that subscription's wish for the
 * microphone, and the colours it receives go out again as script events. m_lock guards the
 * subscription pointer, which the module's queue creates and isListening() reads.
 */
#include "features/panel/bridges/JVRCTMusicManager.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTMusicManager)

JVRCTMusicManager::JVRCTMusicManager()
    : JVRCTBridgeModule({ "getMusicList", "playMusic", "musicThreshold", "pauseMusic", "resumeMusic", "stopMusic",
          "startVoice", "stopVoice" })
{
    implement("getMusicList", [](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ Value::dict({ { "data", Value::array() } }) });
    });
    implement("playMusic", [](const ScriptCall& call) {
        answerError(call, NSError("playMusicError", 1, ""));
    });
    implement("musicThreshold", [this](const ScriptCall& call) {
        // A subscription must exist before the threshold is set, because the analyser returns to
        // 0.1 when its last subscription goes. Taking one here does not start the microphone.
        subscription();
        JVRCTMusicDelegate::sharedInstance()->setThreshold(float(call[0]["threshold"].doubleValue()));
    });
    implement("pauseMusic", [this](const ScriptCall& call) { answerEmpty(call); });
    implement("resumeMusic", [this](const ScriptCall& call) { answerEmpty(call); });
    implement("stopMusic", [this](const ScriptCall& call) {
        subscription()->setListening(false);
        answerEmpty(call);
    });
    implement("startVoice", [this](const ScriptCall& call) {
        subscription()->setListening(true);
        answerEmpty(call);
    });
    implement("stopVoice", [this](const ScriptCall& call) {
        subscription()->setListening(false);
        answerEmpty(call);
    });
}

JVRCTMusicManager::~JVRCTMusicManager() = default;

void JVRCTMusicManager::answerEmpty(const ScriptCall& call)
{
    if (auto done = call.callback(0))
        done(Value::Array {});
}

std::shared_ptr<JVRCTMusicDelegate::Subscription> JVRCTMusicManager::subscription()
{
    std::lock_guard guard(m_lock);
    if (!m_subscription) {
        // The module owns the subscription and the analyser holds this sink, so a strong capture
        // would keep both alive for good. shared_from_this() also needs a finished object, which
        // rules out subscribing in the constructor.
        std::weak_ptr<JVRCTMusicManager> weak = std::dynamic_pointer_cast<JVRCTMusicManager>(shared_from_this());
        m_subscription = JVRCTMusicDelegate::sharedInstance()->subscribe([weak](const Value& rgb) {
            if (auto self = weak.lock())
                self->musicDelegate_didUpdateMusicRGB(rgb);
        });
    }
    return m_subscription;
}

bool JVRCTMusicManager::isListening() const
{
    std::lock_guard guard(m_lock);
    return m_subscription && m_subscription->isListening();
}

void JVRCTMusicManager::musicDelegate_didUpdateMusicRGB(const Value& rgb)
{
    sendEventBothRoads("audioRgbChange", rgb);
}
