/*
 * Builds clips in memory as a header followed by time-stamped records. film() draws and encodes a
 * scene at each step, record() stores microphone packets behind a header with zero size and rate,
 * and still() draws one moment without the container. Each call makes its own scene, encoder or
 * microphone, so nothing carries over between clips.
 */
#include "tools/camsim/CamSimClip.h"

#include "tools/camsim/CamSimAudio.h"
#include "tools/camsim/CamSimJpeg.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimVideoEncoder.h"

namespace {

// Highest byte first: 256 in 2 bytes gives 1, 0. Bits above the given width are lost.
void putBe(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

} // namespace

Bytes CamSimClip::film(const Shot& shot)
{
    if (shot.endMs <= shot.startMs || shot.fps <= 0 || shot.width <= 0 || shot.height <= 0)
        return {};
    CamSimScene scene(shot.width, shot.height, shot.name);
    CamSimVideoEncoder encoder(shot.width, shot.height, shot.fps, 150);
    if (!encoder.isValid())
        return {};
    Bytes out { 'J', 'V', 'C', 'S', kVersion };
    putBe(out, std::uint64_t(shot.width), 2);
    putBe(out, std::uint64_t(shot.height), 2);
    out.push_back(std::uint8_t(shot.fps));
    // Whole milliseconds, rounded down: 30 fps steps by 33 ms, so one second holds 31 frames, the
    // last at 990.
    std::uint64_t step = 1000 / std::uint64_t(shot.fps);
    for (std::uint64_t t = shot.startMs; t < shot.endMs; t += step) {
        scene.draw({ .timeMs = t, .cameraIndex = shot.cameraIndex });
        auto unit = encoder.encode(scene);
        // A skipped frame leaves a gap, but later records keep their true times.
        if (unit.bytes.empty())
            continue;
        putBe(out, t, 8);
        out.push_back(unit.keyFrame ? 1 : 0);
        putBe(out, unit.bytes.size(), 4);
        out.insert(out.end(), unit.bytes.begin(), unit.bytes.end());
    }
    return out;
}

Bytes CamSimClip::record(const Shot& shot)
{
    if (shot.endMs <= shot.startMs)
        return {};
    CamSimAudio microphone;
    Bytes out { 'J', 'V', 'C', 'S', kVersion, 0, 0, 0, 0, 0 };
    constexpr std::uint64_t step = 1000 * CamSimAudio::kFrameSamples / CamSimAudio::kRate;
    for (std::uint64_t t = shot.startMs; t < shot.endMs; t += step) {
        auto packet = microphone.microphonePacket(t);
        // Unlike film(), one empty packet discards the whole clip.
        if (packet.empty())
            return {};
        putBe(out, t, 8);
        out.push_back(2);
        putBe(out, packet.size(), 4);
        out.insert(out.end(), packet.begin(), packet.end());
    }
    return out;
}

Bytes CamSimClip::still(const Shot& shot)
{
    CamSimScene scene(shot.width, shot.height, shot.name);
    scene.draw({ .timeMs = shot.startMs, .cameraIndex = shot.cameraIndex });
    return CamSimJpeg::encode(scene, 90);
}
