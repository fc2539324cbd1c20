#pragma once
// Base64 text of byte data (RFC 4648).
//
// Encoding writes the standard alphabet with padding and no line breaks, or
// the URL-safe alphabet without padding. Decoding is strict unless asked:
// characters outside the chosen alphabet (white space and line breaks
// included) make it fail, unless ignoreUnknownCharacters skips them the way
// the platform's "ignore unknown characters" option does. Standard text must
// be padded to a multiple of four; URL-safe text may leave the padding out.
//
//   std::string text = base64Encode(bytesFromString("hi"));   // "aGk="
//   std::optional<Bytes> raw = base64Decode("aGk=");
//   auto token = base64Decode(jwtPart, { .alphabet = Base64Alphabet::UrlSafe });

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

enum class Base64Alphabet { Standard, UrlSafe };

struct Base64DecodeOptions {
    Base64Alphabet alphabet { Base64Alphabet::Standard };
    bool ignoreUnknownCharacters { false };
};

std::string base64Encode(const Bytes& bytes, Base64Alphabet alphabet = Base64Alphabet::Standard);
std::optional<Bytes> base64Decode(std::string_view text, Base64DecodeOptions options = {});
