#pragma once
// The app's side of the log library and the domain lookups as the app's
// own host answers it: each call through the SDK's request facade, a fixed
// app key and commit, no analytics. Nobody is signed in and there is no
// region unless a test's host says otherwise (override userId, userName,
// regionCode).

#include <memory>
#include <optional>
#include <string>

#include "foundation/log/JVLogLibraryHost.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace testsupport {

class SdkRequestLogHost : public JVLogLibraryHost {
public:
    void requestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure) override
    {
        // The request lives until it has answered.
        auto request = std::make_shared<JarvoSmartRequest>();
        request->requestWithApiName(apiName, postData, version,
            [request, success](const Value& result) { success(result); },
            [request, failure](const NSError& error) { failure(error); });
    }
    std::string appKey() const override { return "demoappkey"; }
    std::string gitCommitHash() const override { return "abc1234"; }
    std::optional<std::string> userId() const override { return std::nullopt; }
    std::optional<std::string> userName() const override { return std::nullopt; }
    void sendEvent(const std::string&, const Value&) override {}
};

} // namespace testsupport
