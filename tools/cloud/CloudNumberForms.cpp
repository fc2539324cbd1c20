#include "tools/cloud/CloudNumberForms.h"

#include <cmath>

namespace CloudNumberForms {

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void walk(const Value& value, const std::string& path, const std::string& key, std::vector<std::string>& found)
{
    if (value.isDouble() && isTimeKey(key)) {
        found.push_back(path + " = " + value.toJSON());
        return;
    }
    if (value.isDictionary()) {
        for (const auto& [name, inner] : value.dictionaryValue())
            walk(inner, path.empty() ? name : path + "." + name, name, found);
    } else if (value.isArray()) {
        const auto& items = value.arrayValue();
        for (std::size_t i = 0; i < items.size(); ++i)
            walk(items[i], path + "[" + std::to_string(i) + "]", key, found);
    }
}

} // namespace

std::int64_t integerTime(double seconds)
{
    return std::int64_t(std::floor(seconds));
}

bool isTimeKey(const std::string& key)
{
    return key == "t" || key == "time" || key == "timestamp" || endsWith(key, "Time") || endsWith(key, "time")
        || key.rfind("expire", 0) == 0 || key.rfind("gmt", 0) == 0;
}

std::vector<std::string> floatTimes(const Value& answer)
{
    std::vector<std::string> found;
    walk(answer, "", "", found);
    return found;
}

} // namespace CloudNumberForms
