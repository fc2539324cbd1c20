/*
 * Registers one API call that answers with colours and picture addresses for names fixed in the
 * code.
 */
#include "tools/cloud/CloudSceneStyleCalls.h"

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/LocalCloud.h"

namespace {

Value urls(const LocalCloud& cloud, std::initializer_list<const char*> names)
{
    Value list = Value::array({});
    for (const char* name : names)
        list.append(Value(CloudPictures::url(cloud, name)));
    return list;
}

} // namespace

void CloudSceneStyleCalls::registerInto(LocalCloud& cloud)
{
    // The handler keeps a reference to the cloud and uses it on each call, so the cloud must
    // outlive the registered entry.
    cloud.registerApi("jarvo.m.linkage.res.cover.list",
        CloudApiEntry { { "1.0", "2.0" }, true, [&cloud](CloudCallContext& call) {
            // Built once for both versions, so a cover added here shows up in the bare array and
            // under "coverPics" alike.
            Value covers = urls(cloud, { "scene_cover_dawn.png", "scene_cover_dusk.png", "scene_cover_night.png" });
            if (call.version == "1.0")
                return CloudReply::ok(covers);
            return CloudReply::ok(Value::dict({
                { "coverColors", Value::array({ "#FF8A1F", "#3D7BE0", "#2EB872", "#7A5CA8", "#E5484D" }) },
                { "coverIconList", urls(cloud, { "scene_icon_moon.png", "scene_icon_sun.png", "scene_icon_home.png" }) },
                { "coverPics", covers },
            }));
        } });
}
