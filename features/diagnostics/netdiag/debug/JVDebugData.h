#pragma once
// The developer tools' own data and text helpers: a password cipher, text
// from bytes that may hold broken UTF-8, JSON from text, and the pieces a
// regular expression matches.
//
//   auto sealed = debug_AES256EncryptWithKey(log, "any passphrase");
//   // readable by: openssl enc -d -aes-256-cbc -pbkdf2 -pass pass:'any passphrase'
//   std::string line = debug_UTF8String(bytesFromSocket);   // never fails
//
// The cipher writes openssl's salted form: "Salted__", 8 random salt bytes,
// then AES-256-CBC with PKCS #7 padding under a key and IV drawn from the
// passphrase and salt by PBKDF2-HMAC-SHA256 (10,000 rounds, openssl's
// default). A fixed IV and a key cut to 32 bytes would make equal logs seal
// alike and long passphrases collide, so neither is used; a passphrase of
// any length works, the empty one included.
//
// Thread-safety: stateless; safe from any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

// nullopt when the system cannot draw random salt.
std::optional<Bytes> debug_AES256EncryptWithKey(const Bytes& data, std::string_view key);
// nullopt for data not in the salted form, a wrong passphrase (the padding
// does not check) or damaged data.
std::optional<Bytes> debug_AES256DecryptWithKey(const Bytes& data, std::string_view key);

// The bytes as text; broken UTF-8 is healed first.
std::string debug_UTF8String(const Bytes& data);
// A copy in which every broken UTF-8 sequence is one U+FFFD; a sequence cut
// off by the end of the data is dropped.
Bytes debug_dataByHealingUTF8Stream(const Bytes& data);

// Any JSON value, a bare top-level one included; nil when invalid.
Value debug_objectFromJSONString(std::string_view text);
// With the platform's reading options (kJVJSONReadingFragmentsAllowed and
// the rest); the error when invalid.
Result<Value> debug_objectFromJSONString(std::string_view text, unsigned long options);

// Every match of the pattern, ignoring letter case, in order: the whole
// match, then each of its groups ("" for a group that took no part).
// nullopt for empty text; an empty list for a pattern that does not compile.
std::optional<std::vector<std::string>> subStringsWithRegexString(std::string_view text, std::string_view pattern);
