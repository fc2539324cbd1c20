#include "tools/cloud/CloudIconfontCalls.h"

#include <map>
#include <mutex>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

// Generated at configure time from the app bundle's default icon font.
Bytes cloudDefaultIconfont();
std::string cloudDefaultIconname();

namespace {

struct Published {
    std::string version;
    std::string md5;
    std::string iconname;
};

struct IconfontState {
    std::mutex lock;
    std::map<const LocalCloud*, Published> current;
};

IconfontState& iconfontState()
{
    static IconfontState s;
    return s;
}

} // namespace

std::string CloudIconfontCalls::filePath(const std::string& version)
{
    return "/storage/iconfont/" + version + "/iconfont.ttf";
}

void CloudIconfontCalls::publish(LocalCloud& cloud, const std::string& version, const Bytes& ttf, const std::string& iconname,
    std::optional<std::string> md5Text)
{
    (void)cloud.store().putObject("iconfont/" + version + "/iconfont.ttf", ttf, "font/ttf", 0);
    const std::string md5 = md5Text.value_or(hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, ttf)));
    std::lock_guard guard(iconfontState().lock);
    iconfontState().current[&cloud] = Published { version, md5, iconname };
}

void CloudIconfontCalls::registerInto(LocalCloud& cloud)
{
    publish(cloud, "1", cloudDefaultIconfont(), cloudDefaultIconname());
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(iconfontState().lock);
        iconfontState().current.erase(key);
    });
    cloud.registerApi("jarvo.m.iconfont.version.get", CloudApiEntry { { "1.0" }, false, [&cloud](CloudCallContext&) {
        std::lock_guard guard(iconfontState().lock);
        return CloudReply::ok(Value::dict({ { "version", iconfontState().current[&cloud].version } }));
    } });
    cloud.registerApi("jarvo.m.cssttf.get", CloudApiEntry { { "1.0" }, false, [&cloud](CloudCallContext& call) {
        if (call.params["type"].stringValue() != "ttfIconname")
            return CloudReply::error("PARAM_ILLEGAL", "unknown type");
        std::lock_guard guard(iconfontState().lock);
        const Published& p = iconfontState().current[&cloud];
        return CloudReply::ok(Value::dict({ { "ttf", cloud.url(filePath(p.version)) }, { "ttfFileMd5", p.md5 },
            { "iconname", p.iconname } }));
    } });
}
