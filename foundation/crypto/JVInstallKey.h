#pragma once
// JVInstallKey: random keys made once per installation, each kept in a
// file of its own only the owner reads (Library/Keys folder 0700, files
// 0600), as the login keychain keeps its sealing key. A key built into the
// program would open every installation's files; this one opens only its
// own.
//
//   JV_TRY(Bytes key, JVInstallKey::keyNamed("home-archive"));
//
// The first caller of a name makes the key; two processes racing for it
// agree on one (the file is created without replacing), and a broken key
// file is an error, never silently replaced, since files sealed under it
// would become unreadable.
//
// Thread-safety: every call is safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVInstallKey {
public:
    static constexpr std::size_t kKeySize = 32;

    // `name`: letters, digits, '-', '.' and '_'. `directory`: where the keys
    // live; Library/Keys by default.
    static Result<Bytes> keyNamed(std::string_view name, const std::string& directory = {});
    static std::string defaultDirectory();
};
