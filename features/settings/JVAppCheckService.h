#pragma once
// JVAppCheckService: the one cloud call of the app version check,
// "jarvo.m.app.version.upgrade" 1.0 with the app's short version and the
// client type. Exactly one block answers, on the main queue.
//
//   JVAppCheckService().checkVersionFromService("2.3.0", onResult, onError);
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

class JVAppCheckService {
public:
    static constexpr const char* kApiName = "jarvo.m.app.version.upgrade";

    void checkVersionFromService(const std::string& appVersion, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);

private:
    std::shared_ptr<JarvoSmartRequest> m_request;
};
