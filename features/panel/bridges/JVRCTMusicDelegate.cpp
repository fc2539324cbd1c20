/*
 * Turns microphone sound into colours: buffers are copied to the main queue, analyse() finds the
 * note of the peak frequency, and convertColor() picks a colour for it and calls the sinks. The
 * microphone is wanted while at least one subscriber listens; setListening() and unsubscribe()
 * both end in updateMicrophone(), which starts or stops it. m_lock guards the shared state and is
 * released before sinks are called or the source is started or stopped.
 */
#include "features/panel/bridges/JVRCTMusicDelegate.h"

#include <algorithm>
#include <array>
#include <random>

#include "platform/audio/JVAudioAnalysis.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/foundation/Dispatch.h"

namespace {

// `first` and `second` are two choices for the same note, each in the order R, G, B, C; `level` is
// sent as L with either one.
struct NoteRow {
    const char* key;
    std::array<int, 4> first;
    std::array<int, 4> second;
    int level;
};

// The last row serves every key that is in no other row.
constexpr std::array<NoteRow, 14> kNoteRows = { {
    { "C", { 0, 128, 85, 80 }, { 128, 13, 51, 20 }, 10 },
    { "C#", { 128, 128, 0, 40 }, { 13, 128, 89, 100 }, 15 },
    { "D", { 140, 0, 47, 0 }, { 14, 140, 98, 60 }, 20 },
    { "Eb", { 0, 140, 94, 60 }, { 128, 128, 13, 20 }, 25 },
    { "E", { 38, 153, 0, 20 }, { 153, 38, 15, 80 }, 30 },
    { "F", { 0, 77, 153, 100 }, { 153, 15, 153, 0 }, 40 },
    { "F#", { 179, 30, 0, 50 }, { 58, 179, 18, 80 }, 50 },
    { "G", { 179, 0, 179, 0 }, { 18, 98, 179, 40 }, 60 },
    { "G#", { 0, 102, 204, 80 }, { 204, 204, 20, 60 }, 70 },
    { "A", { 204, 0, 68, 40 }, { 204, 51, 20, 0 }, 80 },
    { "A#", { 230, 38, 0, 60 }, { 230, 23, 92, 40 }, 90 },
    { "Bb", { 57, 229, 0, 100 }, { 23, 126, 230, 20 }, 85 },
    { "B", { 255, 0, 255, 20 }, { 83, 255, 25, 100 }, 95 },
    { "", { 255, 255, 0, 50 }, { 255, 25, 255, 20 }, 100 },
} };

// The note without its octave: "C#5" -> "C#", "C10" -> "C", "C#-1" -> "C#".
// D# is E flat, so it takes that row; B flat names (from flat spellers)
// take theirs.
std::string keyOfNote(const std::string& note)
{
    // The minus goes only when digits were cut after it, which `end < note.size()` tests: "C#-1"
    // loses "1" and then "-", while a name that ends in "-" keeps it.
    std::size_t end = note.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(note[end - 1])))
        --end;
    if (end > 0 && end < note.size() && note[end - 1] == '-')
        --end;
    std::string key = note.substr(0, end);
    if (key == "D#")
        return "Eb";
    return key;
}

} // namespace

std::shared_ptr<JVRCTMusicDelegate> JVRCTMusicDelegate::sharedInstance()
{
    // The pointer is never deleted, so the delegate is not destroyed at exit, when other statics
    // it uses may already be gone.
    static auto* instance = new std::shared_ptr<JVRCTMusicDelegate>(std::make_shared<JVRCTMusicDelegate>());
    return *instance;
}

JVRCTMusicDelegate::~JVRCTMusicDelegate()
{
    if (m_microphone)
        m_microphone->stop();
}

// Dropping the handle ends the subscription, so a caller has to keep it for as long as it wants
// colours. The owner is held weakly, and a handle that outlives it does nothing.
JVRCTMusicDelegate::Subscription::~Subscription()
{
    if (auto owner = m_owner.lock())
        owner->unsubscribe(m_id);
}

void JVRCTMusicDelegate::Subscription::setListening(bool on)
{
    if (auto owner = m_owner.lock())
        owner->setListening(m_id, on);
}

bool JVRCTMusicDelegate::Subscription::isListening() const
{
    auto owner = m_owner.lock();
    if (!owner)
        return false;
    std::lock_guard guard(owner->m_lock);
    for (const auto& s : owner->m_subscribers)
        if (s.id == m_id)
            return s.listening;
    return false;
}

std::shared_ptr<JVRCTMusicDelegate::Subscription> JVRCTMusicDelegate::subscribe(ColorSink sink)
{
    auto subscription = std::make_shared<Subscription>();
    subscription->m_owner = weak_from_this();
    std::lock_guard guard(m_lock);
    subscription->m_id = m_nextId++;
    // A new subscriber is not listening yet, so the microphone needs no update here.
    m_subscribers.push_back({ subscription->m_id, std::move(sink), false });
    return subscription;
}

void JVRCTMusicDelegate::unsubscribe(std::uint64_t id)
{
    {
        // The inner block gives the lock back before updateMicrophone(), which takes it itself.
        std::lock_guard guard(m_lock);
        std::erase_if(m_subscribers, [id](const Subscriber& s) { return s.id == id; });
        // A threshold set by one panel lasts until the last subscriber leaves; the next one starts
        // from the default.
        if (m_subscribers.empty())
            m_threshold = kDefaultThreshold;
    }
    updateMicrophone();
}

void JVRCTMusicDelegate::setListening(std::uint64_t id, bool on)
{
    {
        std::lock_guard guard(m_lock);
        for (auto& s : m_subscribers)
            if (s.id == id)
                s.listening = on;
    }
    updateMicrophone();
}

// Decides under the lock, then starts or stops the source with the lock released. If the demand
// has not changed, both pointers stay empty and nothing happens, so it can be called after every
// change.
void JVRCTMusicDelegate::updateMicrophone()
{
    std::shared_ptr<JVAudioSource> toStart, toStop;
    {
        std::lock_guard guard(m_lock);
        bool wanted = std::ranges::any_of(m_subscribers, [](const Subscriber& s) { return s.listening; });
        if (wanted && !m_microphone) {
            // A new listening hears its first note afresh: the last one heard
            // and when it was sent belong to the listening before.
            m_tempNo.reset();
            m_sendTimeInterval = 0;
            // If no microphone can be made, the member stays null and the next call with a
            // listener tries again.
            m_microphone = JVAudioSources::makeMicrophone(44100, 1);
            if (m_microphone)
                m_fft = std::make_unique<JVRollingFFT>(4096, m_microphone->sampleRate());
            toStart = m_microphone;
        } else if (!wanted && m_microphone) {
            toStop = std::move(m_microphone);
            m_microphone.reset();
        }
    }
    if (toStop)
        toStop->stop();
    if (!toStart)
        return;
    std::weak_ptr<JVRCTMusicDelegate> weak = weak_from_this();
    toStart->start(
        [weak](const JVAudioBuffer& buffer) {
            if (buffer.channels.empty())
                return;
            // The buffer lives only for this call; the analysis gets a copy.
            std::vector<float> samples(buffer.channels[0].begin(), buffer.channels[0].end());
            double rate = buffer.sampleRate;
            DispatchQueue::main()->async([weak, samples = std::move(samples), rate] {
                if (auto self = weak.lock())
                    self->analyse(samples, rate);
            });
        },
        nullptr);
}

float JVRCTMusicDelegate::threshold() const
{
    std::lock_guard guard(m_lock);
    return m_threshold;
}

void JVRCTMusicDelegate::setThreshold(float threshold)
{
    std::lock_guard guard(m_lock);
    // A negative value restores the default. Zero is kept and lets through every buffer that is
    // not silent.
    m_threshold = threshold < 0 ? kDefaultThreshold : threshold;
}

bool JVRCTMusicDelegate::isMicrophoneRunning() const
{
    std::lock_guard guard(m_lock);
    return m_microphone && m_microphone->isRunning();
}

std::optional<std::string> JVRCTMusicDelegate::tempNo() const
{
    std::lock_guard guard(m_lock);
    return m_tempNo;
}

void JVRCTMusicDelegate::setRandomSource(std::function<std::uint32_t()> random)
{
    std::lock_guard guard(m_lock);
    m_random = std::move(random);
}

// The lowest bit of `pick` chooses between the two colours. "D#4" with pick 3 becomes key "Eb" and
// takes its second colour: R 128, G 128, B 13, C 20, L 25. A key without a row, such as "Db",
// takes the last one.
Value JVRCTMusicDelegate::colorForNote(const std::string& note, std::uint32_t pick)
{
    std::string key = keyOfNote(note);
    const NoteRow* row = &kNoteRows.back();
    for (const auto& candidate : kNoteRows)
        if (*candidate.key && key == candidate.key) {
            row = &candidate;
            break;
        }
    const auto& c = (pick & 1u) ? row->second : row->first;
    return Value::dict({ { "R", c[0] }, { "G", c[1] }, { "B", c[2] }, { "C", c[3] }, { "L", row->level } });
}

void JVRCTMusicDelegate::analyse(const std::vector<float>& samples, double sampleRate)
{
    std::optional<double> peak;
    {
        std::lock_guard guard(m_lock);
        float rms = JVAudioAnalysis::rootMeanSquare(samples);
        // The level has to exceed 0.4 of the threshold: at 0.5, a buffer needs an RMS above 0.2.
        // Written as a negated `>`, the test also turns away NaN.
        if (!(5 * rms > 2 * m_threshold))
            return;
        // A transform made for another sample rate would give wrong frequencies, so a change of
        // rate starts a new one.
        if (!m_fft || m_fft->sampleRate() != sampleRate)
            m_fft = std::make_unique<JVRollingFFT>(4096, sampleRate);
        peak = m_fft->append(samples);
    }
    if (!peak)
        return;
    std::string note = JVAudioAnalysis::noteNameForFrequency(*peak);
    {
        std::lock_guard guard(m_lock);
        // A held note is passed on once; it counts again only after a different note or a new
        // start of the microphone.
        if (note.empty() || m_tempNo == note)
            return;
        m_tempNo = note;
    }
    convertColor(note);
}

void JVRCTMusicDelegate::convertColor(const std::string& note)
{
    std::vector<ColorSink> sinks;
    Value rgb;
    {
        std::lock_guard guard(m_lock);
        std::uint32_t pick;
        if (m_random) {
            pick = m_random();
        } else {
            // One engine serves all calls; it is not thread-safe by itself, and m_lock is held
            // while it is used.
            static std::mt19937 engine { std::random_device {}() };
            pick = engine();
        }
        rgb = colorForNote(note, pick);
        double now = Clock::current().wallNow() * 1000.0;
        // A colour that comes too soon after the last one sent is dropped, not queued.
        if (!(now - m_sendTimeInterval > kMinimumInterval))
            return;
        m_sendTimeInterval = now;
        for (const auto& s : m_subscribers)
            if (s.sink)
                sinks.push_back(s.sink);
    }
    // The sinks were copied under the lock and run without it, so a sink may call back into the
    // delegate, even to unsubscribe.
    for (const auto& sink : sinks)
        sink(rgb);
}
