#pragma once
// The camera configuration the cloud answers, with more of what a real
// product's carries (its audio, its video channels) laid over it: the
// local cloud answers only what the rendezvous needs. Installed for the
// life of the returned guard.

#include <memory>

#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/api/JarvoRequest.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"

namespace camera_test {

struct ConfigExtrasGuard {
    ~ConfigExtrasGuard() { JarvoSmartCamera::setConfigFetcher(nullptr); }
};

inline std::unique_ptr<ConfigExtrasGuard> installConfigExtras(Value extras)
{
    JarvoSmartCamera::setConfigFetcher([extras](const std::string& devId, const std::string& ctId, auto done) {
        auto request = JarvoRequest::requestWithApiName("jarvo.m.ipc.config.get", "2.0");
        request->setPostParams(Value::dict({ { "devId", devId } }));
        request->addCommonParam(ctId, "ctId");
        request->addCommonParam("ipc", "bizDM");
        JarvoApi::create()->postWithRequest(
            request,
            [done, extras](const Value& result) {
                Value config = result;
                for (const auto& [key, value] : extras.dictionaryValue())
                    config.set(key, value);
                done(config);
            },
            [done](const NSError& error) { done(std::unexpected(error)); });
    });
    return std::make_unique<ConfigExtrasGuard>();
}

// One-way or two-way talk and `channels` video channels.
inline Value talkAndChannels(int callMode, int channels)
{
    return Value::dict({ { "audioAttributes",
                             Value::dict({ { "hardwareCapability", Value::array({ 1, 2 }) }, { "callMode", Value::array({ callMode }) } }) },
        { "skill", Value::dict({ { "video_num", channels } }).toJSON() } });
}

} // namespace camera_test
