#include "sdk/base/dns/JVDNSDomainModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

std::shared_ptr<JVDNSDomainModel> JVDNSDomainModel::fromValue(const Value& answer)
{
    if (!answer.isDictionary())
        return nullptr;
    auto model = std::make_shared<JVDNSDomainModel>();
    for (const Value& ip : answer["Ips"].arrayValue())
        if (const std::string* text = ip.asString(); text && isIPv4Address(*text))
            model->m_ips.push_back(*text);
    model->m_ttl = jvsdk_toInt(answer["ttl"]);
    model->m_requestTime = jvsdk_toDouble(answer["requestTime"]);
    return model;
}

bool JVDNSDomainModel::isIPv4Address(std::string_view text)
{
    int parts = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t end = text.find('.', i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(i, end - i);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0'))
            return false;
        int number = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + (c - '0');
        }
        // 0.x.x.x is "this network", never a server.
        if (number > 255 || (parts == 0 && number == 0))
            return false;
        ++parts;
        i = end + 1;
        if (end == text.size())
            break;
    }
    return parts == 4;
}

std::optional<std::string> JVDNSDomainModel::hostOfText(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    auto scheme = text.find("://");
    if (scheme == std::string_view::npos)
        return std::string(text);
    std::string_view rest = text.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        rest = close == std::string_view::npos ? std::string_view {} : rest.substr(1, close - 1);
    } else if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        rest = rest.substr(0, colon);
    }
    if (rest.empty())
        return std::string(text);
    return std::string(rest);
}
