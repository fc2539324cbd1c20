#pragma once
// JVMessageTableViewHelper: how the message lists name and order their day
// sections. A day key is "yyyy-MM-dd"; its title is the day as written and
// the month's name ("07 Mar"), the day large and black, the month small
// and half-transparent; sections run newest first.
//
//   JVMessageTableViewHelper::titleText("2021-03-07");       // "07 Mar"
//   JVMessageTableViewHelper::getSortedCellSectionData(keys, 0);  // the newest key
//
// Thread-safety: any thread once the texts are loaded.

#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/text/NSAttributedString.h"

namespace JVMessageTableViewHelper {

// The localised month name of index 0 (January) to 11; none outside.
std::optional<std::string> getMultiLanguageMonth(int month);
// The day part, a space and the month name; "" for an empty key.
std::string titleText(const std::string& dayKey);
std::optional<NSAttributedString> getContentLabelAttributedText(const std::string& dayKey);
// The key at `index` with the keys newest first; none past the end.
std::optional<std::string> getSortedCellSectionData(std::vector<std::string> keys, std::size_t index);
// Behind the lists, their days' headers and the empty picture: the brand's
// page background, the app's grey where the brand has none.
UIColorPtr listBackgroundColor();

} // namespace JVMessageTableViewHelper
