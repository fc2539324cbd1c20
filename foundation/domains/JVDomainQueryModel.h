#pragma once
// JVDomainQueryModel: one business-domain entry of the cloud's list: a
// host, a port and a path under a key, from which page URLs are built.
//
//   auto m = JVDomainQueryModel::fromJSON(Value::dict({{"appDomain", "h"}, {"appPort", "443"},
//                                                      {"uri", "/faq/"}, {"key", "mesh4"}}));
//   m->urlStringWithExtPath("x", Value::dict({{"q", "a b"}}));   // "https://h:443/faq/x?q=a%20b"
//
// Port "80" means http, any other https; the port is always written.
//
// Thread-safety: a plain object; read it from any thread once made.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVDomainQueryModelProtocol {
public:
    virtual ~JVDomainQueryModelProtocol() = default;
    virtual std::string urlStringWithExtPath(const std::string& extPath, const Value& params) const = 0;
    virtual std::string urlStringWithParams(const Value& params) const = 0;
    virtual std::string domainString() const = 0;
};

class JVDomainQueryModel : public NSObject, public JVDomainQueryModelProtocol {
    JV_CLASS(JVDomainQueryModel, NSObject)
public:
    // Members of the same names; numbers are taken as their text. nullptr
    // when `json` is not a dictionary.
    static std::shared_ptr<JVDomainQueryModel> fromJSON(const Value& json);

    std::string appDomain;
    std::string appPort;
    std::string key;
    // Without leading and trailing spaces and tabs.
    std::string uri() const;
    void setUri(std::string uri) { m_uri = std::move(uri); }

    // Text members of `params` become the percent-encoded query; others are
    // left out.
    std::string urlStringWithExtPath(const std::string& extPath, const Value& params) const override;
    std::string urlStringWithParams(const Value& params) const override;
    std::string domainString() const override;

private:
    std::string scheme() const;
    std::string m_uri;
};
