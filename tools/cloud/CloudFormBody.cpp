#include "tools/cloud/CloudFormBody.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::unexpected<NSError> invalid(const std::string& why)
{
    return makeError("JVLocalCloudErrorDomain", 3, "form body: " + why);
}

} // namespace

std::optional<std::string> CloudFormBody::percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

Result<Value> CloudFormBody::parse(std::string_view text)
{
    Value params = Value(Value::Dictionary {});
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;
        std::size_t eq = pair.find('=');
        std::string_view rawKey = pair.substr(0, eq);
        std::string_view rawValue = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        auto key = percentDecode(rawKey);
        auto value = percentDecode(rawValue);
        if (!key || !value)
            return invalid("broken escape");
        if (key->empty())
            return invalid("empty key");
        if (params.contains(*key))
            return invalid("repeated key " + *key);
        params.set(*key, *value);
    }
    return params;
}
