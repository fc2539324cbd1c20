#pragma once
// JVConfigRemoteFetcher: the hub's one cloud call,
// "jarvo.m.pull.config.data.for.app" 1.0, sent through the request host
// (JVLogLibraryHost). It sends one entry per usable record and answers the
// patches of the reply's "output", in order.
//
//   fetcher->fetchConfigPatchForMetaData(records, [](std::optional<NSError> e, std::vector<JVConfigPatch> p) { ... });
//
// The completion runs once, on the main queue. Malformed replies give
// fewer or no patches, never an error; a request error passes unchanged.
//
// Thread-safety: start it from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/config/JVConfigPatch.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "platform/foundation/NSError.h"

class JVConfigRemoteFetcher {
public:
    static constexpr const char* kApiName = "jarvo.m.pull.config.data.for.app";
    static constexpr const char* kApiVersion = "1.0";

    using Completion = std::function<void(const std::optional<NSError>& error, const std::vector<JVConfigPatch>& patches)>;

    // Without a host, the one installed at the time of each call.
    explicit JVConfigRemoteFetcher(std::shared_ptr<JVLogLibraryHost> host = nullptr);

    void fetchConfigPatchForMetaData(const std::vector<JVConfigMetaData>& records, Completion completion);

    // The call's parameters: {"input": [...]}, records lacking group, name,
    // scope, appId or appVersion left out.
    static Value requestParameters(const std::vector<JVConfigMetaData>& records);
    // The patches of a successful reply.
    static std::vector<JVConfigPatch> patchesFromResult(const Value& result);

private:
    std::shared_ptr<JVLogLibraryHost> m_host;
};
