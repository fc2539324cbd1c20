#pragma once
// The family screens' name alert: a title, one text field holding the
// current name, "cancel" and "Confirm" (disabled while the field is
// empty). Confirm hands the text as typed to the block and closes the
// alert, unless the check refuses the text: then its error is shown and
// the alert stays with what was typed, to be mended.
//
//   JVFamilyNameAlert::show(jv_localized("rename"), name, "familyset_name_field", "familyset_name_confirm",
//       [weak](const std::string& typed) { ... }, JVFamilyNameAlert::nameCheck());
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

namespace JVFamilyNameAlert {

// The reason a text is refused, or none.
using Check = std::function<std::optional<NSError>(const std::string& typed)>;

void show(const std::string& title, const std::string& current, const std::string& fieldIdentifier,
    const std::string& confirmIdentifier, std::function<void(const std::string& typed)> confirmed, Check check = {});

// The home and room name rule (JVFamilyNames::checked).
Check nameCheck();

} // namespace JVFamilyNameAlert
