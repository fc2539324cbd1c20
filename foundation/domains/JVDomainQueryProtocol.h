#pragma once
// JVDomainQueryProtocol: the service through which modules look up
// business-domain entries and app links, and open their pages with a title.
//
//   service->gotoWebViewWithBizCode("faq", "mesh4", "detail", Value::dict({{"id", "7"}}), "FAQ",
//       [] { ... }, [](const NSError& e) { ... });
//
// Callbacks are optional. A code or key the lists lack is not an error: the
// page operations then log "url is empty!", open nothing and still succeed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/domains/JVDomainQuery.h"

class JVDomainQueryProtocol {
public:
    static constexpr const char* kProtocolName = "JVDomainQueryProtocol";
    using Done = std::function<void()>;

    virtual ~JVDomainQueryProtocol() = default;
    virtual void getDomainListWithBizCode(const std::string& bizCode, JVDomainQuery::ListSuccess success,
        JVDomainQuery::Failure failure) = 0;
    virtual void getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        JVDomainQuery::EntrySuccess success, JVDomainQuery::Failure failure) = 0;
    virtual void getURLWithKey(const std::string& key, JVDomainQuery::URLSuccess success,
        JVDomainQuery::Failure failure) = 0;
    virtual void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        const std::string& extPath, const Value& params, const std::optional<std::string>& title, Done success,
        JVDomainQuery::Failure failure) = 0;
    virtual void gotoWebViewWithKey(const std::string& key, const std::optional<std::string>& title, Done success,
        JVDomainQuery::Failure failure) = 0;
};
