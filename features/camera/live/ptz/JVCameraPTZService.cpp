/*
 * Sends the list and rename calls for memory points to the cloud through one request object, made
 * at the first call and kept for later ones. Results and errors pass through to the caller's
 * blocks unchanged.
 */
#include "features/camera/live/ptz/JVCameraPTZService.h"

#include "sdk/base/api/JarvoSmartRequest.h"

JarvoSmartRequest& JVCameraPTZService::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return *m_request;
}

void JVCameraPTZService::requestFocusPointsWithDeviceId(const std::string& devId,
    std::function<void(const Value&)> success, Failure failure)
{
    request().requestWithApiName(kListApi, Value::dict({ { "devId", devId } }), "2.0",
        [success](const Value& result) {
            // Either block may be left empty; calling an empty std::function would throw, so it is
            // tested first.
            if (success)
                success(result);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVCameraPTZService::changeFocusPointNameWithPointId(const std::string& pointId, const std::string& name,
    std::function<void()> success, Failure failure)
{
    request().requestWithApiName(kRenameApi, Value::dict({ { "id", pointId }, { "name", name } }), "1.0",
        [success](const Value&) {
            // The rename's result is dropped: success here carries no data.
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
