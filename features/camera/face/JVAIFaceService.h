#pragma once
// JVAIFaceService: the face recognition calls of a home, one request each,
// names, versions and parameter keys fixed here; the presenters build the
// parameters and keep the state. Nothing is cached.
//
//   auto service = std::make_shared<JVAIFaceService>();
//   service->requestUnconfirmCountWithHomeId("1001", [](std::int64_t n) { ... }, nullptr);
//   service->requestConfirmWithParams(Value::dict({ { "gid", "1001" }, { "faceId", "7" }, { "confirmType", "1" } }),
//       [] { ... }, [](const NSError& e) { ... });
//
// The four calls that take a home id send nothing for an empty one and
// answer success at once (0, or a nil list). Every other call sends the
// caller's dictionary as it is. Each call ends in exactly one of its blocks
// (none when the failure block is empty and the call fails), on the main
// queue; failures are the request facade's errors, unchanged.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

class JVAIFaceService {
public:
    using Failure = std::function<void(const NSError&)>;
    using Done = std::function<void()>;
    using Result = std::function<void(const Value&)>;

    // Made on first use and kept; a caller may set another.
    std::shared_ptr<JarvoSmartRequest> request();
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    void requestUnconfirmCountWithHomeId(const std::string& homeId, std::function<void(std::int64_t)> success, Failure failure);
    void requestUnconfirmPhotoWithHomeId(const std::string& homeId, Result success, Failure failure);
    // {"gid", "faceId": text, "confirmType": "1" accept | "2" reject}
    void requestConfirmWithParams(const Value& params, Done success, Failure failure);
    void requestAquaintanceWithHomeId(const std::string& homeId, Result success, Failure failure);
    void requestUnaquaintanceWithHomeId(const std::string& homeId, Result success, Failure failure);
    // {"gid", "name", "faceId": text}
    void requestRenameAquaintanceWithParams(const Value& params, Done success, Failure failure);
    // {"gid", "faceIds": [text]}
    void requestMergeAquaintanceWithParams(const Value& params, Done success, Failure failure);
    void requestDeleteAquaintanceWithParams(const Value& params, Done success, Failure failure);
    // {"gid", "faceId": number, "offset", "limit"}; the result has "datas".
    void requestRecognitionRecordWithParams(const Value& params, Result success, Failure failure);
    // {"gid", "timeGT": -1, "timeLT": now, "offset", "limit"}
    void requestRecognitionRecordBaseTimestampWithParams(const Value& params, Result success, Failure failure);
    // {"gid", "recordIds": [text]}
    void deleteRecognitionRecordBaseFaceIDWithParams(const Value& params, Result success, Failure failure);

private:
    void send(const std::string& api, const Value& params, const std::string& version, Result success, Failure failure);

    std::shared_ptr<JarvoSmartRequest> m_request;
};
