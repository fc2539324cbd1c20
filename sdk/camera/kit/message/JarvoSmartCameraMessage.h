#pragma once
// JarvoSmartCameraMessage: the kit's client for a camera's alarm messages
// (docs/protocols.md 65.5): the days of a month with messages, the
// messages of a time range filtered by codes, removal, and the categories
// a camera offers. Pictures of messages come as "address@key" and open with
// JVImageAESCoder.
//
//   auto messages = std::make_shared<JarvoSmartCameraMessage>(devId, std::nullopt);
//   messages->messagesWithMessageCodes({}, 0, 20, start, end, [](auto list) { ... }, onError);
//
// Without a device id the day, list and scheme calls send nothing and call
// neither block. Reply shapes that do not match give empty results.
//
// Thread-safety: blocks run on the main queue, as the request facade's.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/camera/kit/message/JarvoSmartCameraMessageModel.h"

class JarvoSmartCameraMessage {
public:
    using Failure = std::function<void(const NSError&)>;

    // No zone: the system's current one.
    JarvoSmartCameraMessage(std::string devId, std::optional<NSTimeZone> timeZone);

    const std::string& devId() const { return m_devId; }
    const std::optional<NSTimeZone>& timeZone() const { return m_timeZone; }
    // Nothing: the day query sends nothing.
    void setTimeZone(std::optional<NSTimeZone> zone) { m_timeZone = std::move(zone); }

    void messageDaysForYear_month(long year, long month, std::function<void(const Value& days)> success, Failure failure);
    void messagesWithMessageCodes(const std::vector<std::string>& codes, long offset, long limit, std::int64_t startTime,
        std::int64_t endTime, std::function<void(std::vector<JarvoSmartCameraMessageModel>)> success, Failure failure);
    void removeMessagesWithMessageIds(const std::vector<std::string>& ids, std::function<void()> success, Failure failure);
    void getMessageSchemes(std::function<void(std::vector<JarvoSmartCameraMessageSchemeModel>)> success, Failure failure);

    // The post data of each call, for the request's own tests.
    static Value daysPostData(const std::string& devId, long year, long month, const NSTimeZone& zone);
    static Value listPostData(const std::string& devId, const std::vector<std::string>& codes, long offset, long limit,
        std::int64_t startTime, std::int64_t endTime);
    // The ids comma-joined under "ids".
    static Value removePostData(const std::vector<std::string>& ids);

private:
    std::string m_devId;
    std::optional<NSTimeZone> m_timeZone;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
