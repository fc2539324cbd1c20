#pragma once
// JVDoorbellRingTone: the ring tone a doorbell screen plays once as it
// shows and silences as soon as the user answers or the screen goes. The
// tone is the main bundle's "jvwarning" sound, a WAV file (16-bit PCM or
// float) played through the audio output; a bundle without one, or a file
// that does not read, gives no tone and the screens ring silently.
//
//   m_warningSound = JVDoorbellRingTone::load();
//   if (m_warningSound) m_warningSound->play();
//   ...
//   if (m_warningSound) m_warningSound->stop();
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

class AudioPlayback;

class JVDoorbellRingTone {
public:
    static std::shared_ptr<JVDoorbellRingTone> load();

    // From the start, once; a play while playing starts it again.
    void play();
    // What is still to be heard is dropped.
    void stop();
    bool isPlaying() const;
    double seconds() const;

    JVDoorbellRingTone(std::vector<std::int16_t> samples, int sampleRate, int channels);
    ~JVDoorbellRingTone();

private:
    std::vector<std::int16_t> m_samples;
    int m_sampleRate;
    int m_channels;
    std::shared_ptr<AudioPlayback> m_output;
};
