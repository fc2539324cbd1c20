/*
 * Answers the country list call of a local cloud from one process-wide state, keyed by the cloud's
 * address. A call maps its "lang" to a list key, gives a failure set by setFailure precedence, and
 * otherwise returns the list kept for that key, loading the built-in one on first use. Setters and
 * calls share one mutex. registerInto clears what is kept for its cloud, so setList and setFailure
 * belong after it.
 */
#include "tools/cloud/CloudCountryCalls.h"

#include <map>
#include <mutex>
#include <string_view>

#include "tools/cloud/LocalCloud.h"

// Generated at configure time from app/bundle/countryList.<language>.json.
std::string_view cloudCountryListJSON(std::string_view language);

namespace {

// The cloud's address is a map key here and is not dereferenced through these maps. An address can
// be reused by a later cloud, so entries have to go when their cloud does.
struct CountryState {
    std::mutex lock;
    std::map<const LocalCloud*, std::map<std::string, Value>> lists;
    std::map<const LocalCloud*, std::string> failures;
};

CountryState& state()
{
    static CountryState s;
    return s;
}

bool startsWith(const std::string& s, std::string_view prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string CloudCountryCalls::languageOf(const std::string& lang)
{
    // Whole prefixes are compared, so "zh-Hant-MO" is traditional, while "zh-Hans-HK" matches none
    // of these and becomes simplified below.
    for (auto prefix : { "zh-Hant", "zh_TW", "zh-TW", "zh_HK", "zh-HK" })
        if (startsWith(lang, prefix))
            return "zh-Hant";
    if (lang == "zh" || startsWith(lang, "zh-Hans") || startsWith(lang, "zh_CN") || startsWith(lang, "zh-CN") || startsWith(lang, "zh "))
        return "zh-Hans";
    return "en";
}

Value CloudCountryCalls::builtInList(const std::string& language)
{
    return Value::fromJSON(cloudCountryListJSON(language)).value_or(Value::array({}));
}

void CloudCountryCalls::setList(LocalCloud& cloud, const std::string& language, const Value& list)
{
    std::lock_guard guard(state().lock);
    state().lists[&cloud][language] = list;
}

void CloudCountryCalls::setFailure(LocalCloud& cloud, std::optional<std::string> errorCode)
{
    std::lock_guard guard(state().lock);
    if (errorCode)
        state().failures[&cloud] = *errorCode;
    else
        state().failures.erase(&cloud);
}

void CloudCountryCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(state().lock);
        state().lists.erase(&cloud);
        state().failures.erase(&cloud);
    }
    // The callback captures the address by value and erases both entries, so a new cloud at the
    // same address starts with the built-in lists.
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(state().lock);
        state().lists.erase(key);
        state().failures.erase(key);
    });
    cloud.registerApi("jarvo.m.country.list", CloudApiEntry { { "3.0" }, false, [&cloud](CloudCallContext& call) {
        const std::string language = languageOf(call.common["lang"].stringValue());
        // The mutex stays held until the reply is built, because the reply reads the kept list. It
        // isn't recursive: calling setList or setFailure from here would deadlock.
        std::lock_guard guard(state().lock);
        if (auto it = state().failures.find(&cloud); it != state().failures.end())
            return CloudReply::error(it->second, "country list unavailable");
        auto& lists = state().lists[&cloud];
        auto it = lists.find(language);
        if (it == lists.end())
            it = lists.emplace(language, builtInList(language)).first;
        return CloudReply::ok(it->second);
    } });
}
