#pragma once
// The switcher's answer for a home whose invitation is still open: the
// accept/decline dialog (JarvoSmartHomeUtil's), and true while it shows.
//
// Thread-safety: main thread.

#include <memory>

#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVHomeManagerUtil {
public:
    static bool checkHomeIsPending(const std::shared_ptr<JarvoSmartHomeModel>& home);
};
