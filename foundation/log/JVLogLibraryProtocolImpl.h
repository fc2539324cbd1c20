#pragma once
// JVLogLibraryProtocolImpl: the log library's service (JVLogLibraryProtocol),
// created by name by the module framework.

#include "foundation/log/JVLogLibraryProtocol.h"
#include "platform/foundation/NSObject.h"

inline constexpr const char* kJVLogSDKVersion = "3.16.5-rc.1";

class JVLogLibraryProtocolImpl : public NSObject, public JVLogLibraryProtocol {
    JV_CLASS(JVLogLibraryProtocolImpl, NSObject)
public:
    std::string getAlertContent() override;
    void uploadLogFileWithSuccess(std::function<void(const std::vector<std::string>& paths)> success,
        std::function<void(const NSError& error)> failure) override;
    void changeAndSaveConsoleLogLevel(long level) override;
    std::string getAllLogString() override;
    std::optional<std::string> getDebugLogPath() override;
};
