/*
 * Reads an entry from JSON and builds page URLs from its host, port and path. The path is stored
 * as received and trimmed on each read by uri, so setUri and fromJSON behave alike.
 */
#include "foundation/domains/JVDomainQueryModel.h"

#include "foundation/helpers/NSStringJVUtil.h"

JV_REGISTER_CLASS(JVDomainQueryModel);

namespace {

// Anything but text or a number becomes an empty string, so a member of the wrong kind does not
// make fromJSON fail.
std::string textOf(const Value& v)
{
    if (v.isString())
        return *v.asString();
    if (v.isInteger() || v.isDouble())
        return v.stringValue();
    return {};
}

} // namespace

std::shared_ptr<JVDomainQueryModel> JVDomainQueryModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto m = std::make_shared<JVDomainQueryModel>();
    m->appDomain = textOf(json["appDomain"]);
    m->appPort = textOf(json["appPort"]);
    m->m_uri = textOf(json["uri"]);
    m->key = textOf(json["key"]);
    return m;
}

std::string JVDomainQueryModel::uri() const
{
    std::size_t first = m_uri.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::size_t last = m_uri.find_last_not_of(" \t");
    return m_uri.substr(first, last - first + 1);
}

std::string JVDomainQueryModel::scheme() const { return appPort == "80" ? "http" : "https"; }

std::string JVDomainQueryModel::domainString() const { return scheme() + "://" + appDomain + ":" + appPort; }

std::string JVDomainQueryModel::urlStringWithExtPath(const std::string& extPath, const Value& params) const
{
    std::string path = uri();
    if (!extPath.empty()) {
        if (path.empty() || path.back() != '/')
            path += "/";
        path += extPath;
    }
    // One slash is removed at each end because the join below writes its own. "/faq/" with "x"
    // becomes "/faq/x", then "faq/x"; an empty path leaves a URL ending in "/".
    if (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    std::string url = domainString() + "/" + path;
    std::string query;
    for (const auto& [k, v] : params.dictionaryValue()) {
        // Skipped before the separator is written, so a left-out member leaves no stray "&".
        if (!v.isString())
            continue;
        if (!query.empty())
            query += "&";
        query += jv_urlEncode(k) + "=" + jv_urlEncode(*v.asString());
    }
    if (!query.empty())
        url += "?" + query;
    return url;
}

std::string JVDomainQueryModel::urlStringWithParams(const Value& params) const
{
    return urlStringWithExtPath({}, params);
}
