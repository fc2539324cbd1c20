/*
 * Recognises short home commands in a WAV recording with PocketSphinx, using a grammar built from
 * device names. The audio is first mixed to mono and resampled to 16 kHz; then, under one lock,
 * the decoder is loaded if needed, given the grammar when it changed, and run over the whole
 * recording. Decoder and current grammar are the shared state, and helpers that touch them expect
 * the lock to be held. spokenForm defines how names are written in the grammar, and callers use it
 * to match the result.
 */
#include "tools/cloud/CloudSpeechRecognizer.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/audio/JVWavFile.h"

namespace {

// Must stay equal to the decoder's "-samprate", or speech would be heard at the wrong speed.
constexpr double kRate = 16000;

std::string modelRoot()
{
    // A different model is a setting, as the Debian package's is a default.
    if (const char* root = std::getenv("JV_SPEECH_MODEL"); root && *root)
        return root;
    return "/usr/share/pocketsphinx/model/en-us";
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Only letters, and apostrophes after a letter, make up words; everything else separates
        // them. "Kid's Lamp-2" gives "kid's" and "lamp", the digit being dropped. The cast is
        // needed because passing a negative char to isalpha is undefined.
        if (std::isalpha(static_cast<unsigned char>(c)) || (c == '\'' && !word.empty())) {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

} // namespace

CloudSpeechRecognizer::CloudSpeechRecognizer() = default;

CloudSpeechRecognizer::~CloudSpeechRecognizer()
{
    if (m_decoder)
        ps_free(m_decoder);
}

std::string CloudSpeechRecognizer::spokenForm(const std::string& name)
{
    std::string out;
    for (const auto& word : wordsOf(name))
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// Returns an empty vector for each kind of refusal: unreadable data, no channels or frames, a rate
// out of range, or a recording longer than kMaxSeconds.
std::vector<short> CloudSpeechRecognizer::samples16k(const Bytes& wav)
{
    auto file = JVWavFile::parse(wav);
    if (!file || file->channels.empty() || !(file->sampleRate >= kMinRate && file->sampleRate <= kMaxRate)
        || file->frames() == 0 || double(file->frames()) > file->sampleRate * kMaxSeconds)
        return {};
    std::size_t frames = file->frames();
    std::vector<float> mono(frames, 0.0f);
    // Each channel adds its share, so the mix is an average and cannot grow with the number of
    // channels: 0.8 and 0.4 give 0.6.
    for (const auto& channel : file->channels)
        for (std::size_t i = 0; i < frames; ++i)
            mono[i] += channel[i] / float(file->channels.size());
    // Linear interpolation is enough for speech at these rates.
    double step = file->sampleRate / kRate;
    auto count = std::size_t(double(frames) / step);
    std::vector<short> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        double at = double(i) * step;
        auto left = std::size_t(at);
        // Keeps the right neighbour inside the data. At 8 kHz, 4 frames give 8 samples; the last
        // lies at 3.5, where left is 3 and right would be 4.
        std::size_t right = std::min(left + 1, frames - 1);
        double frac = at - double(left);
        double value = mono[left] * (1.0 - frac) + mono[right] * frac;
        // Limits the value before scaling, since anything beyond 1.0 would not fit a short.
        value = std::clamp(value, -1.0, 1.0);
        out.push_back(short(std::lround(value * 32767.0)));
    }
    return out;
}

// Called with m_lock held. A failed load leaves m_decoder null, so the next call tries again, and
// a model installed later is picked up without a restart.
bool CloudSpeechRecognizer::ensureDecoder(std::string& error)
{
    if (m_decoder)
        return true;
    std::string root = modelRoot();
    std::string hmm = root + "/en-us";
    std::string dict = root + "/cmudict-en-us.dict";
    // Dither (with a fixed seed, so a recording is always heard alike):
    // stretches of digital silence otherwise break the front end's log.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-logfn",
        "/dev/null", "-samprate", "16000", "-dither", "yes", "-seed", "1", nullptr);
    if (!config) {
        error = "the speech model's settings were refused";
        return false;
    }
    m_decoder = ps_init(config);
    // The decoder keeps its own reference to the settings, so this one is released whether or not
    // loading succeeded.
    cmd_ln_free_r(config);
    if (!m_decoder) {
        error = "no speech model at " + root;
        return false;
    }
    return true;
}

// Needs a loaded decoder. The library allocates the returned phones, so they are freed here;
// ckd_free accepts null.
bool CloudSpeechRecognizer::knows(const std::string& word)
{
    char* phones = ps_lookup_word(m_decoder, word.c_str());
    bool known = phones != nullptr;
    ckd_free(phones);
    return known;
}

std::string CloudSpeechRecognizer::grammarFor(const std::vector<std::string>& names)
{
    std::lock_guard guard(m_lock);
    std::string ignored;
    // A failed load is not an error here: without a decoder the dictionary check is skipped and
    // all non-empty names go into the grammar.
    ensureDecoder(ignored);
    return grammarLocked(names);
}

std::string CloudSpeechRecognizer::grammarLocked(const std::vector<std::string>& names)
{
    // The set sorts and removes duplicates, so the same names in another order give the same text
    // and cause no reload.
    std::set<std::string> spoken;
    for (const auto& name : names) {
        std::string form = spokenForm(name);
        if (form.empty())
            continue;
        // One word missing from the dictionary leaves out the whole name, because the library
        // could not build a search from it.
        bool allKnown = true;
        if (m_decoder)
            for (const auto& word : wordsOf(form))
                allKnown = allKnown && knows(word);
        if (allKnown)
            spoken.insert(form);
    }
    // For "Hall lamp" the choices become "all [ the ] lights | [ the ] hall lamp". The fixed first
    // choice keeps the grammar valid in a home without usable names.
    std::string grammar = "#JSGF V1.0;\ngrammar home;\n"
                          "public <command> = turn ( on | off ) ( all [ the ] lights";
    for (const auto& form : spoken)
        grammar += " | [ the ] " + form;
    grammar += " );\n";
    return grammar;
}

std::expected<std::string, std::string> CloudSpeechRecognizer::recognise(const Bytes& wav,
    const std::vector<std::string>& names)
{
    // Done before taking the lock, so converting one recording does not hold up another being
    // decoded.
    auto samples = samples16k(wav);
    if (samples.empty())
        return std::unexpected("the audio is not a WAV file of PCM samples");
    std::lock_guard guard(m_lock);
    std::string error;
    if (!ensureDecoder(error))
        return std::unexpected(error);
    std::string grammar = grammarLocked(names);
    // The library keeps part of every grammar it reads: a home's grammar
    // is read again only when its names changed.
    if (grammar != m_grammar) {
        if (ps_set_jsgf_string(m_decoder, "home", grammar.c_str()) != 0) {
            // Forgets the previous text as well, so the next call loads its grammar anew rather
            // than relying on what the failed one left.
            m_grammar.clear();
            return std::unexpected("the home's grammar was refused");
        }
        m_grammar = grammar;
    }
    if (ps_set_search(m_decoder, "home") != 0)
        return std::unexpected("the home's grammar was refused");
    if (ps_start_utt(m_decoder) < 0)
        return std::unexpected("the decoder did not start");
    // FALSE keeps the search on and TRUE says this is the complete utterance, so the library can
    // normalise over all of it.
    ps_process_raw(m_decoder, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(m_decoder);
    std::int32_t score = 0;
    const char* hyp = ps_get_hyp(m_decoder, &score);
    // No match is an empty text, not an error. The words are copied while the lock is held, as the
    // pointer belongs to the decoder.
    return std::string(hyp ? hyp : "");
}
