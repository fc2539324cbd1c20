#include "sdk/device/Feedback/JVFeedbackService.h"

#include <cstdio>

#include "foundation/sdk/NSDateJVSDK.h"
#include "sdk/device/Service/JVRequestParams.h"

namespace {

Value textOrNil(const std::optional<std::string>& text)
{
    return text ? Value(*text) : Value();
}

} // namespace

void JVFeedbackService::getFeedbackTypeList(
    std::function<void(const std::vector<JarvoSmartFeedbackTypeListModel>&)> success, Failure failure)
{
    requestWithApiName("s.m.feedback.typelist", Value(), "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartFeedbackTypeListModel::listFromJSON(result));
        },
        std::move(failure));
}

void JVFeedbackService::getFeedbackTalkList(
    std::function<void(const std::vector<JarvoSmartFeedbackTalkListModel>&)> success, Failure failure)
{
    requestWithApiName("s.m.feedback.talklist", Value(), "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartFeedbackTalkListModel::listFromJSON(result));
        },
        std::move(failure));
}

void JVFeedbackService::getFeedbackList(const Text& hdId, std::uint32_t hdType,
    std::function<void(const std::vector<JarvoSmartFeedbackModel>&)> success, Failure failure)
{
    requestWithApiName("s.m.feedback.dialog.list",
        jvParams({ { "limit", "100" }, { "ctime", "" }, { "hdId", textOrNil(hdId) },
            { "hdType", std::int64_t(std::int32_t(hdType)) } }),
        "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartFeedbackModel::listFromJSON(result["list"]));
        },
        std::move(failure));
}

void JVFeedbackService::addFeedback(const Text& content, const Text& hdId, std::uint32_t hdType, const Text& contact,
    Done success, Failure failure)
{
    char ctime[32];
    std::snprintf(ctime, sizeof ctime, "%.0f", jvsdk_serverTimeIntervalSince1970());
    requestWithApiName("s.m.feedback.dialog.add",
        jvParams({ { "content", textOrNil(content) }, { "hdId", textOrNil(hdId) },
            { "hdType", std::int64_t(std::int32_t(hdType)) }, { "ctime", std::string(ctime) },
            { "contact", contact && !contact->empty() ? *contact : std::string() } }),
        "2.0",
        [success](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}
