#pragma once
// JVAudioLevelMeter: the input level of the microphone, for meters that
// poll it: it runs a source and keeps the average power (dB) and the peak
// (dB) of the latest buffer of the first channel. Before the first buffer,
// and after a failure, both read as silence (-160 dB).
//
//   auto meter = std::make_shared<JVAudioLevelMeter>(JVAudioSources::makeMicrophone(44100, 2));
//   meter->start();
//   float db = meter->averagePowerDecibels();
//
// Thread rule: any thread; the levels are written on the source's thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/audio/JVAudioSource.h"

class JVAudioLevelMeter : public std::enable_shared_from_this<JVAudioLevelMeter> {
public:
    explicit JVAudioLevelMeter(std::shared_ptr<JVAudioSource> source);
    ~JVAudioLevelMeter();

    // A failure to capture is kept in lastError(), never thrown.
    void start();
    void stop();
    bool isRunning() const;
    float averagePowerDecibels() const { return m_average.load(); }
    float peakPowerDecibels() const { return m_peak.load(); }
    std::optional<NSError> lastError() const;

private:
    std::shared_ptr<JVAudioSource> m_source;
    std::atomic<float> m_average;
    std::atomic<float> m_peak;
    std::shared_ptr<std::optional<NSError>> m_error { std::make_shared<std::optional<NSError>>() };
    mutable std::mutex m_errorLock;
};
