#pragma once
// JVVoiceProtocol: the voice engine behind the app's microphone entries.
// The home screen and the scene tab show their microphone only while the
// engine says it is enabled; voice control drives it for one utterance at
// a time (startListening ... finishSpeaking, or cancelListening to throw
// the utterance away) and hears back through its delegate.
//
// Thread-safety: main thread only; the delegate is called on the main queue.

#include <memory>
#include <string>

class JVVoiceServiceDelegate {
public:
    virtual ~JVVoiceServiceDelegate() = default;
    // The words heard; empty when nothing was recognised.
    virtual void onHandleResults(const std::string&) { }
    // The reply to the command, or why it failed.
    virtual void onExecuteSuccessResults(const std::string&) { }
    virtual void onExecuteFailureResults(const std::string&) { }
    // Whether the assistant waits for an answer.
    virtual void voiceKeepSession(bool) { }
};

class JVVoiceProtocol {
public:
    static constexpr const char* kProtocolName = "JVVoiceProtocol";
    virtual ~JVVoiceProtocol() = default;

    virtual void initial(const std::string& iflyAppKey, const std::string& ggAppKey, bool isChinese) = 0;
    virtual bool enabled(const std::string& iflyAppKey, const std::string& ggAppKey) = 0;
    virtual void startListening() = 0;
    // Stops the recording and sends it.
    virtual void finishSpeaking() = 0;
    // Stops the recording and discards it.
    virtual void stopListening() = 0;
    virtual std::shared_ptr<JVVoiceServiceDelegate> voiceServiceDelegate() const = 0;
    // Held weakly.
    virtual void setVoiceServiceDelegate(const std::shared_ptr<JVVoiceServiceDelegate>& delegate) = 0;
};
