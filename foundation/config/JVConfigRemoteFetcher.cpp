#include "foundation/config/JVConfigRemoteFetcher.h"

#include "foundation/config/JVConfigHubError.h"
#include "platform/foundation/Dispatch.h"

JVConfigRemoteFetcher::JVConfigRemoteFetcher(std::shared_ptr<JVLogLibraryHost> host)
    : m_host(std::move(host))
{
}

Value JVConfigRemoteFetcher::requestParameters(const std::vector<JVConfigMetaData>& records)
{
    Value input = Value::array();
    for (const auto& r : records) {
        if (!r.group || !r.name || !r.scope || !r.appId || !r.appVersion)
            continue;
        input.append(Value::dict({
            { "type", "ios" },
            { "appVersion", *r.appVersion },
            { "appId", *r.appId },
            { "module", *r.scope + ":" + *r.group + ":" + *r.name },
            { "lastId", r.dataId.value_or("") },
            { "lastGmtModified", r.gmtModified() },
            { "lastVersion", r.version },
        }));
    }
    return Value::dict({ { "input", input } });
}

std::vector<JVConfigPatch> JVConfigRemoteFetcher::patchesFromResult(const Value& result)
{
    std::vector<JVConfigPatch> patches;
    for (const Value& entry : result["output"].arrayValue())
        if (auto p = JVConfigPatch::fromJSON(entry))
            patches.push_back(std::move(*p));
    return patches;
}

void JVConfigRemoteFetcher::fetchConfigPatchForMetaData(const std::vector<JVConfigMetaData>& records,
    Completion completion)
{
    auto done = [completion](const std::optional<NSError>& error, const std::vector<JVConfigPatch>& patches) {
        if (completion)
            completion(error, patches);
    };
    auto host = m_host ? m_host : JVLogLibraryHost::installed();
    if (!host) {
        DispatchQueue::main()->async([done] {
            done(NSError(kJVConfigHubErrorDomain, kJVConfigHubNoHostError, "no cloud request host"), {});
        });
        return;
    }
    host->requestWithApiName(kApiName, requestParameters(records), kApiVersion,
        [done](const Value& result) { done(std::nullopt, patchesFromResult(result)); },
        [done](const NSError& error) { done(error, {}); });
}
