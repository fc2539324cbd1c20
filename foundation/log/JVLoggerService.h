#pragma once
// JVLoggerService: direct logging without the notification, and the upload
// entry of the log library. Its presence in the program is what switches
// JVLogger_impl on.
//
//   JVLoggerService::logWithLevel(1, "Boot", __FILE__, __func__, __LINE__, "ready in %d ms", ms);
//
// Thread-safety: callable from any thread; start uploads on the main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"

class JVLoggerService : public NSObject {
    JV_CLASS(JVLoggerService, NSObject)
public:
    // Parameters: the module, "isSDK" false, "consoleLog" true. A null
    // format does nothing.
    static void logWithLevel(long level, std::string_view module, const char* file, const char* function,
        unsigned long line, const char* format, ...) __attribute__((format(printf, 6, 7)));

    static void uploadLogWithSuccess(std::function<void(const std::vector<std::string>& paths)> success,
        std::function<void(const NSError& error)> failure);
};
