#include "foundation/localization/NSStringJVLocalized.h"

#include "foundation/localization/JVLanguageLoader.h"

std::string jv_localized(std::string_view key)
{
    return JVLanguageLoader::sharedInstance().localizedString(key);
}
