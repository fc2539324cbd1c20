#include "foundation/config/JVConfigEncryptUtil.h"

#include <algorithm>

#include "foundation/crypto/JVAESImpl.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/log/JVLogSettings.h"
#include "foundation/sdk/JVSDKDevice.h"

std::string JVConfigEncryptUtil::salt()
{
    if (auto s = JVLogSettings::providedValue(kSaltSetting); s && s->size() == 64
        && std::all_of(s->begin(), s->end(), [](char c) { return c >= 0x20 && c <= 0x7e; }))
        return *s;
    return kDefaultSalt;
}

Bytes JVConfigEncryptUtil::localKey()
{
    std::string source = JV_MainBundleId() + JVSDKDevice::jvsdk_UUID().value_or("") + salt();
    std::string digest = jv_sha1String(source);
    return bytesFromString(digest.substr(0, 16));
}

std::optional<Bytes> JVConfigEncryptUtil::encryptLocalData(const Bytes& data)
{
    return JVAESImpl::encryptData_keyData_keySize(data, localKey(), 0);
}

std::optional<Bytes> JVConfigEncryptUtil::decryptLocalData(const Bytes& data)
{
    return JVAESImpl::decryptData_keyData_keySize(data, localKey(), 0);
}
