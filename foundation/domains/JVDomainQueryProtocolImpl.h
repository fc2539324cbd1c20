#pragma once
// JVDomainQueryProtocolImpl: the service's implementation. Lookups go to
// JVDomainQuery; the page operations show the loading indicator while a
// list must first be fetched, then open the URL through the installed
// JVDomainPagePresenter's route with {"jv_navTitle": title}.
//
// Thread-safety: call on the main thread.

#include <memory>

#include "foundation/domains/JVDomainPagePresenter.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDomainQueryProtocolImpl : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(JVDomainQueryProtocolImpl, NSObject)
public:
    static void setPresenter(std::shared_ptr<JVDomainPagePresenter> presenter);
    static std::shared_ptr<JVDomainPagePresenter> presenter();

    void getDomainListWithBizCode(const std::string& bizCode, JVDomainQuery::ListSuccess success,
        JVDomainQuery::Failure failure) override;
    void getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        JVDomainQuery::EntrySuccess success, JVDomainQuery::Failure failure) override;
    void getURLWithKey(const std::string& key, JVDomainQuery::URLSuccess success,
        JVDomainQuery::Failure failure) override;
    void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        const std::string& extPath, const Value& params, const std::optional<std::string>& title, Done success,
        JVDomainQuery::Failure failure) override;
    void gotoWebViewWithKey(const std::string& key, const std::optional<std::string>& title, Done success,
        JVDomainQuery::Failure failure) override;

    // Opens `url` with the title; an empty URL logs and opens nothing.
    static void openURL(const std::optional<std::string>& url, const std::optional<std::string>& title);
};
