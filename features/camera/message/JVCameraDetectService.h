#pragma once
// JVCameraDetectService: the cloud client of one camera's alarm messages
// (docs/protocols.md 65.5): the messages of a time window, optionally of
// some message codes, the days of a month that hold messages, the camera's
// message types, and removal by id.
//
//   auto service = JVCameraDetectService::initWithDeviceId(devId);
//   service->requestDetectTypeEventWithMsgCodes({}, start, end, 0, 20,
//       [](auto models) { ... }, [](const NSError& error) { ... });
//
// Cloud errors reach the failure block as the request facade gives them.
// A list answer without a "datas" array, or a days answer that is not an
// array, gives the success block nothing. Without a device id or a zone
// name the days query sends nothing and calls neither block.
//
// Thread-safety: main thread; blocks run on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/message/JVCameraMessageListModel.h"
#include "features/camera/message/JVCameraMessageTypeModel.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVCameraDetectService {
public:
    using Failure = std::function<void(const NSError&)>;
    using ListSuccess = std::function<void(std::optional<std::vector<JVCameraMessageListModel>>)>;
    using DaysSuccess = std::function<void(std::optional<Value> days)>;
    using TypeSuccess = std::function<void(std::vector<JVCameraMessageTypeModel>)>;

    static std::shared_ptr<JVCameraDetectService> initWithDeviceId(const std::string& devId);

    const std::string& devId() const { return m_devId; }
    void setDevId(std::string devId) { m_devId = std::move(devId); }
    const std::shared_ptr<JarvoSmartRequest>& request() const { return m_request; }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    // No codes: every type. Times in seconds since 1970.
    void requestDetectTypeEventWithMsgCodes(const std::vector<std::string>& msgCodes, double startTime, double endTime,
        long offset, long limitCount, ListSuccess success, Failure failure);
    void deleteWithEventIdArray(const std::vector<std::string>& ids, std::function<void()> success, Failure failure);
    void requestMoveDetectEventListDateWithYear(long year, long month, const std::optional<NSTimeZone>& timeZone,
        DaysSuccess success, Failure failure);
    void requestDetectEventTypeWithSuccess(TypeSuccess success, Failure failure);

private:
    std::string m_devId;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
