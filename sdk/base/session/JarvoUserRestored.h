#pragma once
// Whether a session record was read from storage (a session kept from an
// earlier run) rather than made from a login reply in this run. What an
// earlier run left on disk for "the signed-in account" belongs to a kept
// session only.
//
//   bool kept = JarvoUserWasRestored(JarvoUser::sharedInstance());
//
// Thread-safety: any thread.

#include <memory>

class JarvoUser;

bool JarvoUserWasRestored(const std::shared_ptr<JarvoUser>& record);
