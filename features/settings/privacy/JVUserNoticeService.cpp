#include "features/settings/privacy/JVUserNoticeService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

std::shared_ptr<JarvoSmartRequest> JVUserNoticeService::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

void JVUserNoticeService::loadUserNotice(std::function<void(const JVUserNoticeEntity&)> success,
    std::function<void(const NSError&)> failure)
{
    request()->requestWithApiName(kGetApi, Value::dict(), "1.0",
        [success](const Value& result) {
            if (success)
                success(JVUserNoticeEntity::fromResult(result));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVUserNoticeService::confirmUserNoticeWithNoticeId(std::int64_t noticeId, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    request()->requestWithApiName(kConfirmApi, Value::dict({ { "noticeId", noticeId } }), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
