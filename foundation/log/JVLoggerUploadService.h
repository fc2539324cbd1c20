#pragma once
// JVLoggerUploadService: sends every log file to cloud storage.
//
// For each file, newest first and all at once: the cloud call
// "jarvo.m.dravo.storage.upload.sign" (through the host's request facade)
// answers a signed URL ("endUri" + "cloudkey") and the header set; the file
// is PUT there as it is on disk; on HTTP 200 the upload is reported to the
// analytics service and the file is deleted. A file whose sign call or PUT
// fails (a transport error, or any HTTP status but 200) stays for the next
// upload. When every file has answered, the run reports once, on the main
// queue: the failure callback with the last error, else the success
// callback with the paths of all files.
//
//   JVLoggerUploadService::create()->uploadLogWithSuccess(
//       [](const std::vector<std::string>& paths) { ... },
//       [](const NSError& error) { ... });
//
// The caller need not keep the service: its pending callbacks hold it
// until the last one has run.
//
// Thread-safety: start it on the main thread; every callback runs there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log/JVLogFileManager.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

inline constexpr const char* kJVLogUploadErrorDomain = "JVLoggerUploadErrorDomain";
// Codes of kJVLogUploadErrorDomain besides the HTTP statuses (which are
// their own codes).
inline constexpr long kJVLogUploadNoHostError = -1;
inline constexpr long kJVLogUploadBadSignReplyError = -2;
inline constexpr long kJVLogUploadUnreadableFileError = -3;

inline constexpr const char* kJVLogUploadSignApi = "jarvo.m.dravo.storage.upload.sign";
inline constexpr const char* kJVLogUploadEventId = "108f91cdf7bf6c4e5934ee12b2535693";

class JVLoggerUploadService : public std::enable_shared_from_this<JVLoggerUploadService> {
public:
    using Success = std::function<void(const std::vector<std::string>& paths)>;
    using Failure = std::function<void(const NSError& error)>;

    // With the installed host.
    static std::shared_ptr<JVLoggerUploadService> create();
    explicit JVLoggerUploadService(std::shared_ptr<JVLogLibraryHost> host);
    ~JVLoggerUploadService();

    void uploadLogWithSuccess(Success success, Failure failure);

    // One file: success gets the upload URL.
    void _uploadLog(const JVLogFileInfo& info, std::function<void(const std::string& url)> success,
        std::function<void(const NSError& error)> failure);
    void _eventWithFileInfo(const JVLogFileInfo& info, const std::string& url);
    // The signed-in user's account name, "SOCIAL" without one, "UNKNOW"
    // when nobody is signed in.
    std::string _getUserAccount() const;
    void _deleteLogFile(const JVLogFileInfo& info);

    // The sign call's business parameters for a file.
    static Value signParameters(const JVLogFileInfo& info);

private:
    void put(const JVLogFileInfo& info, const Value& sign, std::function<void(const std::string& url)> success,
        std::function<void(const NSError& error)> failure);

    std::shared_ptr<JVLogLibraryHost> m_host;
};
