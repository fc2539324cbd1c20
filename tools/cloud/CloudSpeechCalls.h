#pragma once
// CloudSpeechCalls: the local cloud's voice assistant, enough to carry the
// app's speech requests end to end:
//
//   "jarvo.ai.speech.appHelper.asr" 1.0   parameters in the query, audio as the body;
//       the audio must match "audio_sign" (hex SHA-256); the "recognised" text is
//       the audio read as UTF-8 text (tests speak in text) -> {"asrText"}
//   "jarvo.ai.speech.appHelper.dm" 1.0 (session)  -> {"reply": text, "homeId": id}
//
// docs/protocols.md, section 14.7.
//
// Thread-safety: stateless handlers.

class LocalCloud;

class CloudSpeechCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
