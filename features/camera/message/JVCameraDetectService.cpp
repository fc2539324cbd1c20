/*
 * Turns each query into a named request on one JarvoSmartRequest and hands the answer, as models
 * or raw days, to the success block. JarvoSmartCameraMessage builds the post data for the list,
 * removal and day queries; the type query builds its own small dictionary. Success blocks may be
 * empty and are checked here, while failure blocks are passed to the request as they are.
 */
#include "features/camera/message/JVCameraDetectService.h"

#include "sdk/camera/kit/message/JarvoSmartCameraMessage.h"

std::shared_ptr<JVCameraDetectService> JVCameraDetectService::initWithDeviceId(const std::string& devId)
{
    auto service = std::make_shared<JVCameraDetectService>();
    service->m_devId = devId;
    service->m_request = std::make_shared<JarvoSmartRequest>();
    return service;
}

void JVCameraDetectService::requestDetectTypeEventWithMsgCodes(const std::vector<std::string>& msgCodes,
    double startTime, double endTime, long offset, long limitCount, ListSuccess success, Failure failure)
{
    // The kit's client asks the same list; one form of its post data.
    Value post = JarvoSmartCameraMessage::listPostData(m_devId, msgCodes, offset, limitCount, std::int64_t(startTime),
        std::int64_t(endTime));
    m_request->requestWithApiName("jarvo.m.msg.list.by.json", post, "1.0",
        [success](const Value& result) {
            if (!success)
                return;
            // Nothing and an empty list are kept apart: for a next page, JVCameraDetectList leaves
            // its rows and offset alone when there is no array, but takes an empty array as the
            // last page.
            const Value& datas = result["datas"];
            if (!datas.isArray())
                success(std::nullopt);
            else
                success(JVCameraMessageListModel::modelArrayWithJSON(datas));
        },
        std::move(failure));
}

void JVCameraDetectService::deleteWithEventIdArray(const std::vector<std::string>& ids, std::function<void()> success,
    Failure failure)
{
    // The answer's content isn't read: reaching the success block is enough for the caller to drop
    // its rows.
    m_request->requestWithApiName("jarvo.m.msg.remove", JarvoSmartCameraMessage::removePostData(ids), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JVCameraDetectService::requestMoveDetectEventListDateWithYear(long year, long month,
    const std::optional<NSTimeZone>& timeZone, DaysSuccess success, Failure failure)
{
    // This check also guards the dereference of timeZone below.
    if (m_devId.empty() || !timeZone || timeZone->name().empty())
        return;
    m_request->requestWithApiName("jarvo.m.msg.days.by.json",
        JarvoSmartCameraMessage::daysPostData(m_devId, year, month, *timeZone), "2.0",
        [success](const Value& result) {
            // Naming the optional type gives both branches of the conditional a common type.
            if (success)
                success(result.isArray() ? std::optional<Value>(result) : std::nullopt);
        },
        std::move(failure));
}

void JVCameraDetectService::requestDetectEventTypeWithSuccess(TypeSuccess success, Failure failure)
{
    m_request->requestWithApiName("jarvo.m.ipc.msg.sort.tag.get", Value::dict({ { "devId", m_devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(JVCameraMessageTypeModel::modelArrayWithJSON(result));
        },
        std::move(failure));
}
