#pragma once
// The click a panel's data-point command makes: only for the command
// options 2 and 3, and only while the app's sound switch (the settings
// service) is on. The sound is the app's "JVPanelContext.bundle/jv_put_dp.mp3";
// a missing file plays nothing.
//
//   JVRNSoundUtil::playSound(params["option"].intValue());
//
// Thread-safety: main thread (the settings service is read there).

#include <cstdint>

class JVRNSoundUtil {
public:
    static void playSound(std::int64_t option);
    static void playSound(std::int64_t option, bool soundEnabled);
    // The app's sound switch, off without a settings service.
    static bool soundEnabled();
};
