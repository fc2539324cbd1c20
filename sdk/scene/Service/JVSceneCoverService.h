#pragma once
// JVSceneCoverService: the cloud's choices for a rule's looks: the default
// cover pictures ("jarvo.m.linkage.res.cover.list" 1.0, a list of URLs)
// and the whole style list (2.0: {"coverColors", "coverIconList",
// "coverPics"}). Neither call sends parameters; each answers the cloud's
// result unchanged, on a later turn of the main queue.
//
//   covers->getSmartSceneCustomStyleListWithSuccess_failure([](const Value& styles) { ... }, onError);
//
// Thread-safety: call on the main thread; every call ends in exactly one
// of its blocks there.

#include "sdk/base/api/JarvoSmartRequest.h"

class JVSceneCoverService : public JarvoSmartRequest {
    JV_CLASS(JVSceneCoverService, JarvoSmartRequest)
public:
    using Raw = JarvoSmartRequest::Success;
    using Failure = JarvoSmartRequest::Failure;

    void getSmartSceneBackgroundCoverWithsuccess_failure(Raw success, Failure failure);
    void getSmartSceneCustomStyleListWithSuccess_failure(Raw success, Failure failure);

private:
    void coverList(const char* version, Raw success, Failure failure);
};
