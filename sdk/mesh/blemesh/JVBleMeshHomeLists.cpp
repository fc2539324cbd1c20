#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace JVBleMeshHomeLists {

namespace {

void list(const char* api, std::int64_t homeId, std::function<void(const Value&)> done, Failure failed)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(api, Value::dict(), Value::dict({ { "gid", homeId } }), "1.0",
        [request, homeId, done, failed](const Value& result) {
            if (!result.isArray()) {
                failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error")));
                return;
            }
            if (result.count() > 0)
                if (auto first = JarvoSmartBleMeshModel::fromJSON(result[0])) {
                    first->setHomeId(homeId);
                    JVHomeCacheService::sharedInstance()->updateMeshModel(first);
                }
            done(result);
        },
        [request, failed](const NSError& error) { failed(error); });
}

} // namespace

void getMeshList(std::int64_t homeId, std::function<void(const Value& list)> success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Value&>(std::move(success), std::move(failure));
    list("jarvo.m.my.group.mesh.list", homeId, done, failed);
}

void getSIGMeshList(std::int64_t homeId, std::function<void(const MeshList& list)> success, Failure failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const MeshList&>(std::move(success), std::move(failure));
    list("jarvo.m.device.sig.mesh.list", homeId,
        [done](const Value& result) {
            MeshList out;
            for (const Value& item : result.arrayValue())
                if (auto mesh = JarvoSmartBleMeshModel::fromJSON(item))
                    out.push_back(mesh);
            done(out);
        },
        failed);
}

std::shared_ptr<JarvoSmartBleMeshModel> meshModel(std::int64_t homeId)
{
    return JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, false);
}

std::shared_ptr<JarvoSmartBleMeshModel> sigMeshModel(std::int64_t homeId)
{
    return JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, true);
}

} // namespace JVBleMeshHomeLists
