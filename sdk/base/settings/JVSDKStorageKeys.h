#pragma once
// JVSDKStorageKeys: the key texts that protect what the SDK keeps in user
// defaults and ships in its resources. They are build settings, the same
// for every install of a build, so that one build reads what the last one
// stored and the app's extensions read what the app wrote.
//
//   - storeKeyText: the HTTP-DNS answers ("JarvoDNSDomainDataKey_V2") and the
//     preset pin list file ("cerficate_v1"); AES-256 key material.
//   - certificateStoreKey: the stored pin list ("kCertificateKey"); 32
//     hexadecimal characters, the first 16 bytes of which are the AES key.
//   - sessionStorageKey: the persisted session ("kDefaultJarvoUserV4").
//
// A brand sets its own values at start-up, before the SDK reads anything:
//
//   JVSDKStorageKeys::setSessionStorageKey(brandSettings["sessionKey"].stringValue());
//
// An empty text given to a setter restores the default.
//
// Thread-safety: every call is safe from any thread.

#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

class JVSDKStorageKeys {
public:
    static constexpr std::string_view kDefaultStoreKeyText = "kalvor.sdk.store.v2/7c41e0a9b35f4d28a6e19c0b";
    static constexpr std::string_view kDefaultCertificateStoreKey = "9D3B7E0C51F8A2C6E4B09D7F3A1C5E82";
    static constexpr std::string_view kDefaultSessionStorageKey = "kalvor.sdk.session.v4/3f9a61c07be24d85b1e2";

    static std::string storeKeyText();
    static void setStoreKeyText(std::string_view text);
    static std::string certificateStoreKey();
    static void setCertificateStoreKey(std::string_view text);
    static std::string sessionStorageKey();
    static void setSessionStorageKey(std::string_view text);

    // The key text's UTF-8 bytes, as the AES helpers take them.
    static Bytes keyData(std::string_view text) { return bytesFromString(text); }

    // All three back to their defaults.
    static void reset();
};
