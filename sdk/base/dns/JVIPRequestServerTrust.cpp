/*
 * Works out which host name a request sent to an address has to be checked against, writes that
 * name into the "host" header, and builds a handler that turns down a server verified under a
 * different name. Preparing the request and building the handler share one lookup order, so a
 * handler built after preparing uses the name that was just written.
 */
#include "sdk/base/dns/JVIPRequestServerTrust.h"

#include "sdk/base/dns/JVDNSDomainModel.h"

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return !CaseInsensitiveLess {}(a, b) && !CaseInsensitiveLess {}(b, a);
}

// The name of a "host" header ("name" or "name:port").
std::string nameOfHostHeader(std::string_view value)
{
    if (!value.empty() && value.front() == '[') {
        auto close = value.find(']');
        return std::string(value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    // With one colon, "a.test:8443" gives "a.test"; with none, the text stays whole. Two or more
    // colons mean a bare IPv6 address, which must not be cut.
    if (value.find(':') == value.rfind(':'))
        value = value.substr(0, value.find(':'));
    return std::string(value);
}

} // namespace

std::string JVIPRequestServerTrust::domainForRequest(const NSURLRequest& request) const
{
    if (auto header = request.valueForHTTPHeaderField("host"); header && !header->empty())
        return nameOfHostHeader(*header);
    if (!m_originDomain.empty())
        return m_originDomain;
    return JVDNSDomainModel::hostOfText(request.URL()).value_or("");
}

void JVIPRequestServerTrust::prepareRequest(NSMutableURLRequest& request) const
{
    if (auto header = request.valueForHTTPHeaderField("host"); header && !header->empty())
        return;
    std::string domain = domainForRequest(request);
    if (!domain.empty())
        request.setValue(domain, "host");
}

bool JVIPRequestServerTrust::evaluateServerTrust(const NSURLServerTrust& trust, std::string_view domain)
{
    if (trust.certificateChain.empty())
        return false;
    return domain.empty() || equalsIgnoringCase(trust.host, domain);
}

NSURLServerTrustHandler JVIPRequestServerTrust::serverTrustHandler(const NSURLRequest& request) const
{
    // The name is captured by value, so later changes to the request or to the origin domain do
    // not reach a handler already built.
    return [domain = domainForRequest(request)](const NSURLServerTrust& trust) {
        return evaluateServerTrust(trust, domain);
    };
}
