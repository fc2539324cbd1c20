#pragma once
// JVBLESecureSession: one connected secure device's key material and
// facts, held in memory by its write/notify service and gone with it: keys
// 1 to 4, the session key, the IV text from the cloud, the device random,
// versions, bonding and encryption type, and the frame counters. It seals
// the app's commands under the kind their code asks for and opens the
// device's frames, dropping one that is tampered (AES padding or CRC) or
// that does not come after the last one taken (a replay or a reordering).
// Nothing of it is ever logged.
//
//   auto s = std::make_shared<JVBLESecureSession>();
//   s->setSecretKey1(cloudKey, cloudRandom);
//   auto sealed = s->seal(JVBLESecureCommand::DeviceInfo, {});
//   if (auto frame = s->open(notified)) ...
//
// Thread-safety: every call is safe from any thread (one lock).

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecurityDevInfo.h"

class JVBLESecureSession {
public:
    struct Sealed {
        Bytes bytes;
        std::uint32_t sequence { 0 };
        int kind { 0 };
    };

    // A sealed frame for the command; nothing when its key is not there.
    std::optional<Sealed> seal(std::uint16_t command, const Bytes& data);
    // The device's frame, or nothing (see above).
    std::optional<JVBLESecureFrameRecord> open(const Bytes& sealed);

    // getDetailService: copies a device-information answer in; key 1
    // becomes the MD5 of the auth key when the device does not register
    // keys, and key 2 follows when `makeKey2` or the encryption type is 1.
    void applyDeviceInfo(const JVBLESecurityDevInfo& info, bool makeKey2);
    // The key and IV texts the cloud gave.
    void setSecretKey1(const std::string& key1, const std::string& ivText);
    void makeKey2();
    void setSecretKey2(const std::string& key);
    void setSecretKey3(const std::string& key);
    // Key 4 (a bonded device's device-information key) and the session key.
    void makeKey4(const std::string& password);
    void makeSessionKey(const std::string& password);

    bool bond() const;
    void setBond(bool bond);
    int encryptType() const;
    std::string srand() const;
    std::string pv() const;
    std::string sv() const;
    std::string mcuSv() const;
    std::string devId() const;
    void setDevId(const std::string& devId);
    std::string secretKey2() const;
    std::string secretKey3() const;
    bool hasSessionKey() const;
    // Forgets the counters (a new connection).
    void resetCounters();

private:
    std::optional<Bytes> keyOfKind(int kind) const;
    mutable std::mutex m_lock;
    std::string m_key1, m_key2, m_key3, m_key4, m_session, m_ivText;
    std::string m_srand, m_pv, m_sv, m_sv2, m_dv, m_dv2, m_mcuSv, m_mcuDv, m_devId;
    bool m_bond { false };
    int m_encryptType { 0 };
    std::uint32_t m_sequence { 0 };
    std::optional<std::uint32_t> m_lastIn;
};
