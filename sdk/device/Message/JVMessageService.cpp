#include "sdk/device/Message/JVMessageService.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Service/JVRequestParams.h"

namespace {

JarvoSmartRequest::Success pageOf(JVMessageService::ListSuccess success)
{
    return [success](const Value& result) {
        if (success)
            success(JarvoSmartMessageListModel::listFromJSON(result["datas"]));
    };
}

JarvoSmartRequest::Success messageCallDone(JVMessageService::Done success)
{
    return [success](const Value&) {
        if (success)
            success();
    };
}

} // namespace

Value JVMessageService::joined(const Ids& ids)
{
    if (!ids)
        return Value();
    std::string out;
    for (const auto& id : *ids)
        out += (out.empty() ? "" : ",") + id;
    return Value(out);
}

void JVMessageService::getMessageList(ListSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.list", Value(), "2.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartMessageListModel::listFromJSON(result));
        },
        std::move(failure));
}

void JVMessageService::getMessageList(std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.list", jvParams({ { "limit", limit }, { "offset", offset } }), "3.0",
        pageOf(std::move(success)), std::move(failure));
}

void JVMessageService::getMessageListWithType(std::int64_t msgType, std::int64_t limit, std::int64_t offset,
    ListSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.list",
        jvParams({ { "msgType", msgType }, { "limit", limit }, { "offset", offset } }), "4.0",
        pageOf(std::move(success)), std::move(failure));
}

void JVMessageService::getMessageDetailListWithType(std::int64_t msgType, const std::optional<std::string>& msgSrcId,
    std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.list",
        jvParams({ { "msgType", msgType }, { "msgSrcId", msgSrcId ? Value(*msgSrcId) : Value() },
            { "limit", limit }, { "offset", offset } }),
        "5.0", pageOf(std::move(success)), std::move(failure));
}

void JVMessageService::getMessageMaxTime(std::function<void(std::int32_t)> success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.maxtime", Value(), "1.0",
        [success](const Value& result) {
            if (success)
                success(std::int32_t(jvsdk_toInt(result)));
        },
        std::move(failure));
}

void JVMessageService::getLatestMessageWithSuccess(std::function<void(const Value&)> success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.new", Value(), "1.0",
        [success](const Value& result) {
            if (success)
                success(result);
        },
        std::move(failure));
}

void JVMessageService::deleteMessage(const Ids& ids, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.msg.remove", jvParams({ { "ids", joined(ids) } }), "1.0", messageCallDone(std::move(success)),
        std::move(failure));
}

void JVMessageService::deleteMessageWithType(std::int64_t msgType, const Ids& ids, const Ids& msgSrcIds, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.msg.remove",
        jvParams({ { "msgType", msgType }, { "ids", joined(ids) }, { "msgSrcIds", joined(msgSrcIds) } }), "2.0",
        messageCallDone(std::move(success)), std::move(failure));
}
