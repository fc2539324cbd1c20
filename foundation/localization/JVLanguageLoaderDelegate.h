#pragma once
// Lets an app steer text lookups: answer a key before the tables are read,
// or replace what they gave. Both methods are optional; nullopt (the
// default) leaves the lookup as it is.

#include <optional>
#include <string>

class JVLanguageLoaderDelegate {
public:
    virtual ~JVLanguageLoaderDelegate() = default;

    virtual std::optional<std::string> beforeLocalizedWithKey(const std::string& key)
    {
        (void)key;
        return std::nullopt;
    }
    // `localizedString` is the text found, or the key when nothing was.
    virtual std::optional<std::string> afterLocalizedWithKey(const std::string& key, bool isFound,
        const std::string& localizedString)
    {
        (void)key;
        (void)isFound;
        (void)localizedString;
        return std::nullopt;
    }
};
