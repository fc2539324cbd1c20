#pragma once
// CloudSpeechRecognizer: the local cloud hears what was said in a home.
// The audio (a WAV file of 16-bit or float PCM, any rate and channel count)
// is brought to 16 kHz mono and decoded by pocketsphinx's US English model
// against a small grammar made from the home's names, so only commands the
// home can carry out are heard:
//
//   turn (on | off) [the] <device name>
//   turn (on | off) all [the] lights
//
//   CloudSpeechRecognizer recognizer;
//   auto text = recognizer.recognise(wavBytes, { "Living room lamp" });
//   // "turn off the living room lamp"
//
// Names with a word the model's dictionary lacks are left out of the
// grammar. The decoder (its model takes a while to load) is made on first
// use and kept; one utterance is decoded at a time.
//
// Thread-safety: any thread; calls are serialised.

#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

struct ps_decoder_s;

class CloudSpeechRecognizer {
public:
    CloudSpeechRecognizer();
    ~CloudSpeechRecognizer();
    CloudSpeechRecognizer(const CloudSpeechRecognizer&) = delete;
    CloudSpeechRecognizer& operator=(const CloudSpeechRecognizer&) = delete;

    // The words heard, lower case; empty when nothing of the grammar was
    // heard. The error names what was wrong with the audio or the model.
    std::expected<std::string, std::string> recognise(const Bytes& wav, const std::vector<std::string>& names);

    // The grammar for these names (JSGF), as the decoder gets it; names
    // are checked against the dictionary once the model has loaded.
    std::string grammarFor(const std::vector<std::string>& names);
    // A name as the grammar spells it: lower case words of letters and
    // apostrophes; empty when nothing of it is left.
    static std::string spokenForm(const std::string& name);
    // What a WAV file may hold: a rate a microphone records at and an
    // utterance's length, so a file's header cannot size the output.
    static constexpr double kMinRate = 8000;
    static constexpr double kMaxRate = 48000;
    static constexpr double kMaxSeconds = 60;
    // Mono samples at 16 kHz, 16-bit, from a WAV file; empty on bad input
    // (a rate outside kMinRate..kMaxRate, more than kMaxSeconds).
    static std::vector<short> samples16k(const Bytes& wav);

private:
    bool ensureDecoder(std::string& error);
    std::string grammarLocked(const std::vector<std::string>& names);
    bool knows(const std::string& word);

    std::mutex m_lock;
    ps_decoder_s* m_decoder { nullptr };
    std::string m_grammar;
};
