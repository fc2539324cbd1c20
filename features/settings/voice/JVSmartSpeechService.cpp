/*
 * Carries one press from microphone to spoken command. Samples gather in m_samples on the audio
 * thread, finishSpeaking turns them into a 16 kHz file, upload sends it for recognition, and the
 * text that comes back goes straight into commitWithText. m_source being set means a recording is
 * running, and m_generation numbers the presses so that late blocks can tell whether they still
 * belong to the present one. Callbacks hold the service weakly, and what the delegate hears goes
 * through notify onto the main queue.
 */
#include "features/settings/voice/JVSmartSpeechService.h"

#include <algorithm>
#include <filesystem>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/helpers/JVDispatch.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVWavFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"
#include "sdk/base/speech/JarvoSmartSpeechService.h"

std::shared_ptr<JVSmartSpeechService> JVSmartSpeechService::sharedInstance()
{
    static std::once_flag once;
    // The pointer is allocated and kept by reference, so it is not destroyed at exit and late
    // callbacks can't meet a dead static.
    static std::shared_ptr<JVSmartSpeechService>& shared = *new std::shared_ptr<JVSmartSpeechService>();
    std::call_once(once, [] {
        shared = std::make_shared<JVSmartSpeechService>(std::string(), std::make_shared<JarvoSmartSpeechService>(),
            [] { return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(); });
    });
    return shared;
}

JVSmartSpeechService::JVSmartSpeechService(std::string recordingPath, std::shared_ptr<JarvoSmartSpeechService> speech,
    std::function<std::int64_t()> currentHomeId)
    : m_path(std::move(recordingPath))
    , m_speech(std::move(speech))
    , m_currentHomeId(std::move(currentHomeId))
{
}

std::string JVSmartSpeechService::recordingPath() const
{
    return m_path.empty() ? (std::filesystem::path(documentsDirectory()) / "sound.wav").string() : m_path;
}

JVSmartSpeechService::~JVSmartSpeechService()
{
    if (m_source)
        m_source->stop();
}

bool JVSmartSpeechService::isRecording() const
{
    return m_source != nullptr;
}

std::vector<float> JVSmartSpeechService::resample(const std::vector<float>& samples, double fromRate)
{
    // Written as a negated range so that a NaN rate is refused too. A rate of 0, from a source
    // that never told one, also gives an empty result.
    if (samples.empty() || !(fromRate >= kMinSourceRate && fromRate <= kMaxSourceRate))
        return {};
    const auto most = std::size_t(kSampleRate * kMaxSeconds);
    if (fromRate == kSampleRate)
        return std::vector<float>(samples.begin(), samples.begin() + std::ptrdiff_t(std::min(samples.size(), most)));
    // Step is how many source samples one output sample covers: 48000 gives 3, 8000 gives 0.5.
    // Four samples at 8000 make 8 outputs; the last reads position 3.5, where right is held at
    // index 3, so the final sample repeats instead of reading past the end.
    double step = fromRate / kSampleRate;
    auto count = std::min(most, std::size_t(double(samples.size()) / step));
    std::vector<float> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        double at = double(i) * step;
        auto left = std::size_t(at);
        std::size_t right = std::min(left + 1, samples.size() - 1);
        double frac = at - double(left);
        out.push_back(float(samples[left] * (1.0 - frac) + samples[right] * frac));
    }
    return out;
}

void JVSmartSpeechService::notify(std::function<void(JVSmartSpeechServiceDelegate&)> call)
{
    // Both ends are looked up when the block runs, so a delegate replaced in the meantime gets the
    // call and a dead one is skipped. weak_from_this needs the service to be owned by a
    // shared_ptr; otherwise the block finds nothing and drops the call.
    std::weak_ptr<JVSmartSpeechService> weak = weak_from_this();
    DispatchQueue::main()->async([weak, call = std::move(call)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->delegate())
            call(*delegate);
    });
}

void JVSmartSpeechService::reportFailure(const NSError& error)
{
    std::string text = error.localizedDescription();
    // All three answers go in one block, in the order of a normal exchange: the empty text ends
    // the listening step, the error stands as the reply, and the session closes.
    notify([text](JVSmartSpeechServiceDelegate& d) {
        d.onHandleResults("");
        d.onExecuteSuccessResults(text);
        d.voiceKeepSession(false);
    });
}

void JVSmartSpeechService::startListening()
{
    if (m_source)
        return;
    auto source = JVAudioSources::makeMicrophone(kSampleRate, 1);
    if (!source) {
        reportFailure(NSError(kJVAudioErrorDomain, 2, jv_localized("voice_no_microphone")));
        return;
    }
    std::uint64_t generation = ++m_generation;
    {
        // The buffer is emptied before the source starts, since audio may arrive on another thread
        // at once. The rate set here is a first value that later buffers can replace.
        std::lock_guard guard(m_lock);
        m_samples.clear();
        m_sourceRate = source->sampleRate();
    }
    // Set before start, because the error block below ignores errors while m_source is null.
    m_source = source;
    std::weak_ptr<JVSmartSpeechService> weak = weak_from_this();
    source->start(
        [weak](const JVAudioBuffer& buffer) {
            auto self = weak.lock();
            if (!self || buffer.channels.empty())
                return;
            std::lock_guard guard(self->m_lock);
            self->m_sourceRate = buffer.sampleRate > 0 ? buffer.sampleRate : self->m_sourceRate;
            // Channels are averaged into one: 0.5 and 0.3 in a stereo frame give 0.4. A channel
            // shorter than the frame count adds silence for the rest.
            float share = 1.0f / float(buffer.channels.size());
            std::size_t at = self->m_samples.size();
            // A press held on keeps no more than the resampler would take.
            if (double(at) > kMaxSourceRate * kMaxSeconds)
                return;
            self->m_samples.resize(at + buffer.frames, 0.0f);
            for (const auto& channel : buffer.channels)
                for (std::size_t i = 0; i < buffer.frames && i < channel.size(); ++i)
                    self->m_samples[at + i] += channel[i] * share;
        },
        [weak, generation](const NSError& error) {
            // m_source and m_generation belong to the main thread, so the error hops there first.
            // It is dropped if the press has ended or another has begun.
            jvsdk_dispatch_async_on_main_thread([weak, generation, error] {
                auto self = weak.lock();
                if (!self || self->m_generation != generation || !self->m_source)
                    return;
                self->endRecording();
                self->reportFailure(error);
            });
        });
}

void JVSmartSpeechService::endRecording()
{
    // The member is cleared before stop runs, so isRecording is already false while the source
    // winds down.
    auto source = std::move(m_source);
    m_source = nullptr;
    if (source)
        source->stop();
}

void JVSmartSpeechService::stopListening()
{
    if (!m_source)
        return;
    endRecording();
    // Moving the number on means blocks queued under the old one no longer match.
    ++m_generation;
    std::lock_guard guard(m_lock);
    m_samples.clear();
}

void JVSmartSpeechService::finishSpeaking()
{
    if (!m_source)
        return;
    // The source stops before the samples are read. A press without audio still gives one empty
    // channel and goes on to the write.
    endRecording();
    JVWavFile wav;
    wav.sampleRate = kSampleRate;
    {
        std::lock_guard guard(m_lock);
        wav.channels.push_back(resample(m_samples, m_sourceRate));
        m_samples.clear();
    }
    // Worked out once and handed on, so the write, the read and the removal use the same file even
    // if the documents directory changes.
    const std::string path = recordingPath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!wav.write(path)) {
        reportFailure(NSError(kJVAudioErrorDomain, 3, jv_localized("voice_record_failed")));
        return;
    }
    upload(m_generation, path);
}

void JVSmartSpeechService::upload(std::uint64_t generation, const std::string& path)
{
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
    std::int64_t homeId = m_currentHomeId ? m_currentHomeId() : 0;
    std::weak_ptr<JVSmartSpeechService> weak = weak_from_this();
    // The recording leaves the phone once: after the answer it is removed,
    // unless a newer press has written the file since.
    auto removeFile = [weak, generation, path] {
        jvsdk_dispatch_async_on_main_thread([weak, generation, path] {
            auto self = weak.lock();
            if (!self || (self->m_generation != generation || self->m_source))
                return;
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        });
    };
    m_speech->convertToTextWithAudioData(bytes.value_or(Bytes {}), "16000", "wav", homeId,
        [weak, removeFile](const std::string& text) {
            removeFile();
            auto self = weak.lock();
            if (!self)
                return;
            self->commitWithText(text);
            self->notify([text](JVSmartSpeechServiceDelegate& d) { d.onHandleResults(text); });
        },
        [weak, removeFile](const NSError& error) {
            removeFile();
            if (auto self = weak.lock())
                self->reportFailure(error);
        });
}

void JVSmartSpeechService::commitWithText(const std::string& text)
{
    jv_usageEvent(JV_EVENT_SPEECH_COMMIT, Value::dict({ { "speechText", text } }));
    std::int64_t homeId = m_currentHomeId ? m_currentHomeId() : 0;
    std::weak_ptr<JVSmartSpeechService> weak = weak_from_this();
    m_speech->executeCommandWithSpeechText(text, homeId,
        [weak](const Value& result) {
            auto self = weak.lock();
            if (!self || !result.isDictionary())
                return;
            // A missing or empty reply is replaced by a localized message, so the delegate doesn't
            // get a blank answer.
            std::string reply = result["dmText"].isString() ? result["dmText"].stringValue() : std::string();
            if (reply.empty())
                reply = jv_localized("voice_time_error");
            bool keep = result["keepSession"].boolValue();
            self->notify([reply, keep](JVSmartSpeechServiceDelegate& d) {
                d.onExecuteSuccessResults(reply);
                d.voiceKeepSession(keep);
            });
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            std::string text = error.localizedDescription();
            self->notify([text](JVSmartSpeechServiceDelegate& d) {
                d.onExecuteSuccessResults(text);
                d.voiceKeepSession(false);
            });
        });
}
