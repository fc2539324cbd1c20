#pragma once
// The business-domain service as the pairing pages' help links reach it:
// which page keys they open. A test program registers the class once
// (JV_REGISTER_CLASS(PairingHelpKeys)) and makes it the service:
//
//   PairingHelpKeys::opened.clear();
//   JVModule::registService(PairingHelpKeys::kClassName, JVDomainQueryProtocol::kProtocolName);

#include <string>
#include <vector>

#include "foundation/domains/JVDomainQueryProtocol.h"
#include "platform/foundation/NSObject.h"

class PairingHelpKeys : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(PairingHelpKeys, NSObject)
public:
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void getDomainWithBizCode(const std::string&, const std::optional<std::string>&, JVDomainQuery::EntrySuccess,
        JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    // Asked for a page's address (the FAQ page the app shows itself): the
    // key is kept and no address is known, so no web page opens here.
    void getURLWithKey(const std::string& key, JVDomainQuery::URLSuccess success, JVDomainQuery::Failure) override
    {
        opened.push_back(key);
        success(std::nullopt);
    }
    // A page of a business domain: kept as "biz/key" and its parameters.
    void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key, const std::string&,
        const Value& params, const std::optional<std::string>&, Done success, JVDomainQuery::Failure) override
    {
        opened.push_back(bizCode + "/" + key.value_or("") + (params.isNil() ? "" : " " + params.toJSON()));
        if (success)
            success();
    }
    void gotoWebViewWithKey(const std::string& key, const std::optional<std::string>&, Done success, JVDomainQuery::Failure) override
    {
        opened.push_back(key);
        if (success)
            success();
    }
    static inline std::vector<std::string> opened;
};
