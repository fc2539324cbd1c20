#include "sdk/base/account/JVPasswordCipher.h"

#include "foundation/crypto/NSStringJVSDKCrypto.h"

std::string JVPasswordCipher::md5Text(std::string_view password)
{
    return jvsdk_md5String(password);
}

std::optional<std::string> JVPasswordCipher::encrypt(std::string_view password, std::string_view publicKey,
    Padding padding)
{
    if (publicKey.empty())
        return std::nullopt;
    std::string md5 = md5Text(password);
    return padding == Padding::PKCS1 ? jvsdk_hexRSAEncryptWithPublicKey(md5, publicKey)
                                     : jvsdk_hexRSANoPaddingEncryptWithPublicKey(md5, publicKey);
}
