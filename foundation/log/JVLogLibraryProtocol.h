#pragma once
// JVLogLibraryProtocol: the log library's service for other modules; the
// settings screens use it for their log-upload entry.
//
//   if (auto logs = JVModule::serviceOfProtocol<JVLogLibraryProtocol>()) {
//       showAlert(logs->getAlertContent(), [logs] {
//           logs->uploadLogFileWithSuccess([](auto& paths) { ... }, [](auto& error) { ... });
//       });
//   }
//
// Thread-safety: call on the main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class JVLogLibraryProtocol {
public:
    static constexpr const char* kProtocolName = "JVLogLibraryProtocol";

    virtual ~JVLogLibraryProtocol() = default;

    // Versions, commit, SDK version, client id and account, one per line.
    virtual std::string getAlertContent() = 0;
    virtual void uploadLogFileWithSuccess(std::function<void(const std::vector<std::string>& paths)> success,
        std::function<void(const NSError& error)> failure)
        = 0;
    // Sets the console logger's level (when one is installed) and keeps the
    // level under the user default "kJVLogCustomLevel" for new consoles.
    virtual void changeAndSaveConsoleLogLevel(long level) = 0;
    // The debug log files' text, oldest first; empty without a debug logger.
    virtual std::string getAllLogString() = 0;
    // The newest debug log file; nullopt without one.
    virtual std::optional<std::string> getDebugLogPath() = 0;
};
