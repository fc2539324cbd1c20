/*
 * Looks texts up through the shared language loader and builds count texts on top of that lookup.
 */
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/localization/JVLocalizedCount.h"

#include "foundation/localization/JVLanguageLoader.h"

std::string jv_localized(std::string_view key)
{
    return JVLanguageLoader::sharedInstance().localizedString(key);
}

std::string jv_localizedCount(std::string_view key, std::int64_t count)
{
    std::string text;
    if (count == 1) {
        std::string one = std::string(key) + "_one";
        text = jv_localized(one);
        // A lookup that misses returns its key, so getting the "_one" key back means there is no
        // singular form.
        if (text == one)
            text.clear();
    }
    if (text.empty())
        text = jv_localized(key);
    // Put in as text, never through a format: a translation is data.
    for (std::string_view mark : { "%@", "%ld", "%d" })
        if (auto at = text.find(mark); at != std::string::npos) {
            // The order of the marks decides, not their position in the text.
            text.replace(at, mark.size(), std::to_string(count));
            break;
        }
    return text;
}
