/*
 * Turns the buffers a source delivers into two decibel values that pollers read without a lock.
 * start() hands the source two callbacks: one measures the first channel, the other stores the
 * error and puts both levels back to silence. The mutex guards just the stored error, since the
 * levels are atomics.
 */
#include "platform/audio/JVAudioLevelMeter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/JVAudioAnalysis.h"

JVAudioLevelMeter::JVAudioLevelMeter(std::shared_ptr<JVAudioSource> source)
    : m_source(std::move(source))
    , m_average(JVAudioAnalysis::kSilenceDecibels)
    , m_peak(JVAudioAnalysis::kSilenceDecibels)
{
}

JVAudioLevelMeter::~JVAudioLevelMeter()
{
    if (m_source)
        m_source->stop();
}

void JVAudioLevelMeter::start()
{
    if (!m_source)
        return;
    // A source may keep these callbacks, so a shared pointer here could form a cycle. The meter
    // must be owned by a shared_ptr, or the weak pointer is empty and buffers are ignored.
    std::weak_ptr<JVAudioLevelMeter> weak = weak_from_this();
    m_source->start(
        [weak](const JVAudioBuffer& buffer) {
            auto self = weak.lock();
            if (!self || buffer.channels.empty())
                return;
            auto samples = buffer.channels[0];
            self->m_average = JVAudioAnalysis::averagePowerDecibels(samples);
            float peak = 0;
            for (float s : samples)
                peak = std::max(peak, std::fabs(s));
            self->m_peak = peak > 0 ? std::max(JVAudioAnalysis::kSilenceDecibels, float(20.0 * std::log10(peak)))
                                    : JVAudioAnalysis::kSilenceDecibels;
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            std::lock_guard guard(self->m_errorLock);
            *self->m_error = error;
            self->m_average = JVAudioAnalysis::kSilenceDecibels;
            self->m_peak = JVAudioAnalysis::kSilenceDecibels;
        });
}

void JVAudioLevelMeter::stop()
{
    if (m_source)
        m_source->stop();
}

bool JVAudioLevelMeter::isRunning() const
{
    return m_source && m_source->isRunning();
}

std::optional<NSError> JVAudioLevelMeter::lastError() const
{
    std::lock_guard guard(m_errorLock);
    return *m_error;
}
