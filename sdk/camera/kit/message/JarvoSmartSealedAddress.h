#pragma once
// JarvoSmartSealedAddress: an "address@key" text of a message's picture or
// clip (docs/protocols.md 15.15) taken apart: exactly one "@", an https
// address, a key of 16 to 64 ASCII letters and digits. Anything else is no
// sealed address.
//
//   if (auto sealed = JarvoSmartSealedAddress::parse(message.attachPic)) load(sealed->address, sealed->key);

#include <optional>
#include <string>
#include <string_view>

struct JarvoSmartSealedAddress {
    std::string address;
    std::string key;

    static std::optional<JarvoSmartSealedAddress> parse(std::string_view text);
};
