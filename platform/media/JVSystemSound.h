#pragma once
// JVSystemSound: plays a short sound file once, without waiting and without
// a handle, as a phone's system sounds do (a click, a chime). GStreamer's
// playbin decodes and plays it on the desktop's audio output; where there
// is none, or the file cannot be read, nothing is heard and nothing fails.
//
//   JVSystemSound::play(*bundle->pathForResource("JVPanelContext.bundle/jv_put_dp", "mp3"));
//
// Tests install a player that records the paths instead of playing them.
//
// Thread-safety: any thread; playback runs on a thread of its own.

#include <functional>
#include <string>

class JVSystemSound {
public:
    static void play(const std::string& path);

    using Player = std::function<void(const std::string& path)>;
    // Replaces the audio output (null puts it back).
    static void setPlayer(Player player);
};
