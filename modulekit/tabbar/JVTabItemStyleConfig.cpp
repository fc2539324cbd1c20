/*
 * Reads one tab's style from a dictionary, field by field, without failing on values of the wrong
 * type.
 */
#include "modulekit/tabbar/JVTabItemStyleConfig.h"

JV_REGISTER_CLASS(JVTabItemStyleConfig);

namespace {

std::optional<std::string> stringOf(const Value& value)
{
    // A number or other non-string is dropped, not converted to text.
    return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

// A null value counts as absent.
long tintOf(const Value& value)
{
    if (value.isNilOrNull())
        return JVTabItemStyleConfig::kTintNotSet;
    // Three results stay distinct: true gives 1, false gives 0, and null gives kTintNotSet.
    return value.boolValue() ? 1 : 0;
}

} // namespace

std::shared_ptr<JVTabItemStyleConfig> JVTabItemStyleConfig::configWithDictionary(const Value& entry)
{
    auto config = std::make_shared<JVTabItemStyleConfig>();
    config->setPageTitle(stringOf(entry["pageTitle"]));
    config->setItemTitle(stringOf(entry["itemTitle"]));
    config->setNormalImage(stringOf(entry["normalImage"]));
    config->setSelectImage(stringOf(entry["selectImage"]));
    config->setEnableNormalTint(tintOf(entry["enableNormalTint"]));
    config->setEnableSelectTint(tintOf(entry["enableSelectTint"]));
    return config;
}
