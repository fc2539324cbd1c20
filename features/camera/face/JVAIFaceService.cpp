#include "features/camera/face/JVAIFaceService.h"

#include "foundation/helpers/NSObjectJVConvert.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace {

Value homeParams(const std::string& homeId) { return Value::dict({ { "gid", homeId } }); }

JVAIFaceService::Result ignoringResult(JVAIFaceService::Done done)
{
    return [done = std::move(done)](const Value&) {
        if (done)
            done();
    };
}

} // namespace

std::shared_ptr<JarvoSmartRequest> JVAIFaceService::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

void JVAIFaceService::send(const std::string& api, const Value& params, const std::string& version, Result success, Failure failure)
{
    request()->requestWithApiName(api, params, version,
        [success = std::move(success)](const Value& result) {
            if (success)
                success(result);
        },
        [failure = std::move(failure)](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVAIFaceService::requestUnconfirmCountWithHomeId(const std::string& homeId, std::function<void(std::int64_t)> success, Failure failure)
{
    if (homeId.empty()) {
        if (success)
            success(0);
        return;
    }
    send("jarvo.m.ai.face.unconfirm.count", homeParams(homeId), "1.0",
        [success = std::move(success)](const Value& result) {
            if (success)
                success(jv_int(result["count"]));
        },
        std::move(failure));
}

void JVAIFaceService::requestUnconfirmPhotoWithHomeId(const std::string& homeId, Result success, Failure failure)
{
    if (homeId.empty()) {
        if (success)
            success(Value());
        return;
    }
    send("jarvo.m.ai.face.unconfirm.get", homeParams(homeId), "2.0", std::move(success), std::move(failure));
}

void JVAIFaceService::requestConfirmWithParams(const Value& params, Done success, Failure failure)
{
    send("jarvo.m.ai.face.confirm", params, "1.0", ignoringResult(std::move(success)), std::move(failure));
}

void JVAIFaceService::requestAquaintanceWithHomeId(const std::string& homeId, Result success, Failure failure)
{
    if (homeId.empty()) {
        if (success)
            success(Value());
        return;
    }
    send("jarvo.m.ai.face.aquaintance.get", homeParams(homeId), "2.0", std::move(success), std::move(failure));
}

void JVAIFaceService::requestUnaquaintanceWithHomeId(const std::string& homeId, Result success, Failure failure)
{
    if (homeId.empty()) {
        if (success)
            success(Value());
        return;
    }
    send("jarvo.m.ai.face.unaquaintance.get", homeParams(homeId), "1.0", std::move(success), std::move(failure));
}

void JVAIFaceService::requestRenameAquaintanceWithParams(const Value& params, Done success, Failure failure)
{
    send("jarvo.m.ai.face.aquaintance.rename", params, "1.0", ignoringResult(std::move(success)), std::move(failure));
}

void JVAIFaceService::requestMergeAquaintanceWithParams(const Value& params, Done success, Failure failure)
{
    send("jarvo.m.ai.face.aquaintance.merge", params, "1.0", ignoringResult(std::move(success)), std::move(failure));
}

void JVAIFaceService::requestDeleteAquaintanceWithParams(const Value& params, Done success, Failure failure)
{
    send("jarvo.m.ai.face.aquaintance.delete", params, "1.0", ignoringResult(std::move(success)), std::move(failure));
}

void JVAIFaceService::requestRecognitionRecordWithParams(const Value& params, Result success, Failure failure)
{
    send("jarvo.m.ai.face.record.by.id.query", params, "2.0", std::move(success), std::move(failure));
}

void JVAIFaceService::requestRecognitionRecordBaseTimestampWithParams(const Value& params, Result success, Failure failure)
{
    send("jarvo.m.ai.face.record.by.timerange.query", params, "2.0", std::move(success), std::move(failure));
}

void JVAIFaceService::deleteRecognitionRecordBaseFaceIDWithParams(const Value& params, Result success, Failure failure)
{
    send("jarvo.m.ai.face.record.by.id.delete", params, "1.0", std::move(success), std::move(failure));
}
