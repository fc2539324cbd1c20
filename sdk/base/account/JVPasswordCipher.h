#pragma once
// JVPasswordCipher: how a password leaves the device. The cloud never gets
// the plain text: calls that prove the account with a code send the
// lower-case hex MD5 of the password's UTF-8 bytes; the two-step roads send
// that MD5 text RSA-encrypted, as lower-case hex, under the public key of
// the token call (PKCS #1 v1.5 for the user-name token, raw RSA for the uid
// token). That is what the cloud speaks (docs/protocols.md, section 14.2),
// so it is kept as it is; neither form is ever logged or stored.
//
//   std::string md5 = JVPasswordCipher::md5Text("secret");
//   auto sent = JVPasswordCipher::encrypt("secret", pbKey, JVPasswordCipher::Padding::None);
//
// Thread-safety: stateless; safe from any thread.

#include <optional>
#include <string>
#include <string_view>

class JVPasswordCipher {
public:
    enum class Padding { PKCS1, None };

    static std::string md5Text(std::string_view password);
    // nullopt when the key text holds no usable RSA key.
    static std::optional<std::string> encrypt(std::string_view password, std::string_view publicKey, Padding padding);
};
