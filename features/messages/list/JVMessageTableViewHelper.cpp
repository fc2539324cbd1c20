/*
 * Turns day keys into section titles and puts the keys newest first. The title is cut from the key
 * at its dashes, and the styled version then measures the day part of that same key, so the two
 * must agree on where the day starts. Ordering compares the keys as whole numbers.
 */
#include "features/messages/list/JVMessageTableViewHelper.h"

#include <algorithm>
#include <charconv>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"

namespace {

long long digitsOf(const std::string& key)
{
    // Without dashes the year holds the highest digits, so number order is date order:
    // "2021-03-07" becomes 20210307, above 20210228. A key without digits leaves n at 0 and sorts
    // after real days.
    std::string digits;
    for (char c : key)
        if (c != '-')
            digits += c;
    long long n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}

} // namespace

std::optional<std::string> JVMessageTableViewHelper::getMultiLanguageMonth(int month)
{
    static const char* const kMonths[] = { "message_center_jan", "message_center_feb", "message_center_mar",
        "message_center_apr", "message_center_may", "message_center_jun", "message_center_jul", "message_center_aug",
        "message_center_sep", "message_center_oct", "message_center_nov", "message_center_dec" };
    if (month < 0 || month > 11)
        return std::nullopt;
    return jv_localized(kMonths[month]);
}

std::string JVMessageTableViewHelper::titleText(const std::string& dayKey)
{
    auto first = dayKey.find('-');
    auto second = first == std::string::npos ? std::string::npos : dayKey.find('-', first + 1);
    if (second == std::string::npos)
        return dayKey;
    // "03" gives 3 and so index 2, March. A month that cannot be read stays 0, asks for index -1
    // and adds no name after the space.
    int month = 0;
    std::from_chars(dayKey.data() + first + 1, dayKey.data() + second, month);
    return dayKey.substr(second + 1) + " " + getMultiLanguageMonth(month - 1).value_or("");
}

std::optional<NSAttributedString> JVMessageTableViewHelper::getContentLabelAttributedText(const std::string& dayKey)
{
    if (dayKey.empty())
        return std::nullopt;
    std::string text = titleText(dayKey);
    NSAttributedString out(text, { .font = UIFont::systemFontOfSize(12),
                                     .foregroundColor = UIColor::colorWithHex(0x000000, 0.5) });
    auto second = dayKey.rfind('-');
    // For "2021-03-07" the last dash is at 7, so 10 - 7 - 1 = 2 characters, the "07" of "07 Mar",
    // take the large font.
    std::size_t dayLength = second == std::string::npos ? 0 : dayKey.size() - second - 1;
    out.addAttributes({ .font = UIFont::systemFontOfSize(24), .foregroundColor = UIColor::colorWithHex(0x000000) }, { 0, dayLength });
    return out;
}

std::optional<std::string> JVMessageTableViewHelper::getSortedCellSectionData(std::vector<std::string> keys, std::size_t index)
{
    if (index >= keys.size())
        return std::nullopt;
    // The index counts in the sorted order; the caller's own list keeps its order because keys is
    // a copy.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return digitsOf(a) > digitsOf(b); });
    return keys[index];
}

UIColorPtr JVMessageTableViewHelper::listBackgroundColor() { return JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8); }
