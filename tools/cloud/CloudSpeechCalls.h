#pragma once
// CloudSpeechCalls: the local cloud's voice assistant, which hears and
// carries out what is said in a home:
//
//   "jarvo.ai.speech.appHelper.asr" 1.0   parameters in the query, audio as the body;
//       the audio must match "audio_sign" (hex SHA-256). A WAV body is heard
//       for real (CloudSpeechRecognizer, over the names of the devices the
//       session's account sees in "home_id"); any other body is taken as the
//       words themselves (tests that speak in text) -> {"asrText"}
//   "jarvo.ai.speech.appHelper.dm" 1.0 (session) "turn on/off [the] <name>",
//       "turn on/off all [the] lights": the switch points are sent to the
//       devices -> {"dmText": reply, "keepSession": false}
//
// docs/protocols.md, sections 14.7 and 52.
//
// Thread-safety: handlers on the gateway's request threads; recognition is
// serialised, commands wait for the devices' reports.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;
class CloudHomeStore;

class CloudSpeechCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // What a command says, before it is carried out.
    struct Command {
        bool understood { false };
        bool on { false };
        bool allLights { false };
        // The device's name as said (lower case, single spaces).
        std::string target;
    };
    static Command parse(const std::string& text);

    // Carries the command out for the account in the home; the reply text.
    static std::string execute(LocalCloud& cloud, std::int64_t homeId, const std::string& uid, const std::string& text);
};
