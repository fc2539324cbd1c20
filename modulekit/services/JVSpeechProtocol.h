#pragma once
// JVSpeechProtocol: opens voice control over whatever shows (the home
// screen's microphone, the scene tab, the route "jv_family_speech").
//
// Thread-safety: main thread only.

class JVSpeechProtocol {
public:
    static constexpr const char* kProtocolName = "JVSpeechProtocol";
    virtual ~JVSpeechProtocol() = default;

    virtual void showSpeechController() = 0;
};
