#pragma once
// The family screens' name alert: a title, one text field holding the
// current name, "cancel" and "Confirm" (disabled while the field is
// empty). Confirm hands the text as typed to the block; the alert closes
// itself either way.
//
//   JVFamilyNameAlert::show(jv_localized("rename"), name, "familyset_name_field", "familyset_name_confirm",
//       [weak](const std::string& typed) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

namespace JVFamilyNameAlert {

void show(const std::string& title, const std::string& current, const std::string& fieldIdentifier,
    const std::string& confirmIdentifier, std::function<void(const std::string& typed)> confirmed);

} // namespace JVFamilyNameAlert
