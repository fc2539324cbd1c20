#include "foundation/log/JVLogLibraryProtocolImpl.h"

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "foundation/log/JVLoggerConsoleFormatter.h"
#include "foundation/log/JVLoggerImpl.h"
#include "foundation/log/JVLoggerUploadService.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"

JV_REGISTER_CLASS(JVLogLibraryProtocolImpl);

std::string JVLogLibraryProtocolImpl::getAlertContent()
{
    auto host = JVLogLibraryHost::installed();
    std::string appKey = host ? host->appKey() : std::string();
    std::string commit = host ? host->gitCommitHash() : std::string();
    std::string userName = host ? host->userName().value_or("") : std::string();

    std::string text = jv_localized("log_upload_content") + "\n";
    text += "App Version: " + JV_AppVersion() + "\n";
    text += "Build ID: " + JV_MainBundleInfoWithKey("CFBundleVersion").stringValue() + "\n";
    if (!commit.empty())
        text += "Commit ID: " + commit.substr(0, 7) + "\n";
    text += "SDK Version: " + std::string(kJVLogSDKVersion) + "\n";
    text += "Client ID: " + appKey + "\n";
    if (!userName.empty())
        text += "User Account: " + userName;
    return text;
}

void JVLogLibraryProtocolImpl::uploadLogFileWithSuccess(std::function<void(const std::vector<std::string>&)> success,
    std::function<void(const NSError&)> failure)
{
    JVLoggerUploadService::create()->uploadLogWithSuccess(std::move(success), std::move(failure));
}

void JVLogLibraryProtocolImpl::changeAndSaveConsoleLogLevel(long level)
{
    if (auto console = JVLoggerImpl::getJarvoConsoleLog()) {
        if (auto formatter = std::dynamic_pointer_cast<JVLoggerConsoleFormatter>(console->logFormatter()))
            formatter->setConsoleJVLoggerLevel(level);
    }
    NSUserDefaults::standardUserDefaults()->setObject(Value(level), kJVLogCustomLevel);
}

std::string JVLogLibraryProtocolImpl::getAllLogString()
{
    auto debugLog = JVLoggerImpl::getDebugFileLog();
    if (!debugLog)
        return {};
    auto paths = debugLog->logFileManager()->sortedLogFilePaths();
    std::string text;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if (auto bytes = NSFileManager::defaultManager()->contentsAtPath(*it))
            text += stringFromBytes(*bytes);
    }
    return text;
}

std::optional<std::string> JVLogLibraryProtocolImpl::getDebugLogPath()
{
    auto debugLog = JVLoggerImpl::getDebugFileLog();
    if (!debugLog)
        return std::nullopt;
    auto paths = debugLog->logFileManager()->sortedLogFilePaths();
    if (paths.empty())
        return std::nullopt;
    return paths.front();
}
