#pragma once
// What the home switcher tells the screens that registered with it. Only
// the change of the current home is sent; the rest exist for screens that
// share the protocol.
//
// Thread-safety: called on the main thread.

#include <cstdint>
#include <memory>

#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVHomeDataManager;

class JVHomeManagerDelegate {
public:
    virtual ~JVHomeManagerDelegate() = default;
    virtual bool respondsToChangeCurrentHome() const { return false; }
    virtual void homeManager_changeCurrentHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&) { }
    virtual void homeManager_didDeleteHome(JVHomeDataManager&, std::int64_t) { }
    virtual void homeManager_didAddHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&) { }
    virtual void homeManager_didChangeStatus(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&) { }
};
