#include "platform/foundation/NSURLRequest.h"

#include <algorithm>
#include <cctype>

JV_REGISTER_CLASS(NSURLRequest);
JV_REGISTER_CLASS(NSMutableURLRequest);

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

NSURLRequest::NSURLRequest(std::string url, TimeInterval timeoutInterval)
    : m_url(std::move(url))
    , m_timeoutInterval(timeoutInterval)
{
}

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURL(std::string url)
{
    return std::make_shared<NSURLRequest>(std::move(url));
}

std::optional<std::string> NSURLRequest::valueForHTTPHeaderField(std::string_view field) const
{
    if (auto it = m_headers.find(field); it != m_headers.end())
        return it->second;
    return std::nullopt;
}

std::string NSURLRequest::description() const
{
    // The query may carry signatures or tokens; logs get the address only.
    auto end = m_url.find_first_of("?#");
    return "<" + std::string(className()) + " " + m_method + " " + m_url.substr(0, end) + ">";
}

std::shared_ptr<NSMutableURLRequest> NSMutableURLRequest::requestWithURL(std::string url)
{
    return std::make_shared<NSMutableURLRequest>(std::move(url));
}

void NSMutableURLRequest::setValue(std::optional<std::string> value, const std::string& field)
{
    if (!value)
        m_headers.erase(field);
    else if (auto it = m_headers.find(field); it != m_headers.end())
        it->second = std::move(*value);
    else
        m_headers.emplace(field, std::move(*value));
}

void NSMutableURLRequest::addValue(const std::string& value, const std::string& field)
{
    if (auto it = m_headers.find(field); it != m_headers.end())
        it->second += "," + value;
    else
        m_headers.emplace(field, value);
}

void NSMutableURLRequest::setHostAddressOverride(const std::string& host, std::string address)
{
    if (address.empty())
        m_hostAddressOverrides.erase(host);
    else
        m_hostAddressOverrides[host] = std::move(address);
}
