#pragma once
// JVBLESecurityDevInfo: what a secure device says of itself in its answer to
// command 0 (docs/protocols.md 43.4). The answer is outside input: fields
// are read only where the bytes are there, and a short answer gives
// nothing.
//
//   if (auto info = JVBLESecurityDevInfo::parse(answerBytes)) use(info->srand);
//
// Thread-safety: a plain record; parse is pure.

#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

struct JVBLESecurityDevInfo {
    std::string uuid;
    std::string sv;
    std::string pv;
    // "0" or "1": bit 1 of byte 4; "0" means encryption type 1.
    std::string flag;
    int bleType { 0 };
    bool bond { false };
    std::string srand;
    std::string dv;
    std::string authKey;
    std::string sv2;
    std::string dv2;
    int ability { 0 };
    std::string devId;
    std::string mcuSv;
    std::string mcuDv;
    bool isSupportRegisterKey { false };

    // The smallest answer read at all, and the one with every field of
    // protocol version 3.
    static constexpr std::size_t kMinimum = 46;
    static constexpr std::size_t kFull = 83;

    static std::optional<JVBLESecurityDevInfo> parse(const Bytes& answer);
    // getSecurityDevInfo: the same from the answer's hex text.
    static std::optional<JVBLESecurityDevInfo> fromHex(const std::string& hex);
    // The answer a device with these facts gives (the nodes' tests and
    // benchmarks); the auth key as its hex text of 32 bytes.
    static Bytes answer(const JVBLESecurityDevInfo& info);
};
