#pragma once
// JVBLEPlusSession: one connected plus device's keys and counters, held in
// memory by its write/notify service and gone with it: the cloud's auth
// key and random, the device random and versions, the login key and the
// keys made from them. It seals the app's commands under the kind their
// code asks for and opens the device's frames, dropping one that is
// tampered (padding or CRC), sealed under a kind whose key is not there,
// or that does not come after the last one taken (a replay or a
// reordering). Sequences wrap: 0 follows 65535, and "after" is the half of
// the circle ahead of the last one (follows()), so a connection outlives
// 65,535 frames. Nothing of it is ever logged.
//
//   auto s = std::make_shared<JVBLEPlusSession>();
//   s->setServerKeys(authKey, serverRandom);
//   auto sealed = s->seal(JVBLEPlusCommand::DeviceInfo, {});
//   if (auto frame = s->open(notified, kind)) ...
//
// Thread-safety: every call is safe from any thread (one lock).

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/ble/codec/JVBLEPlusFrame.h"

class JVBLEPlusSession {
public:
    struct Sealed {
        Bytes bytes;
        std::uint16_t sequence { 0 };
        int kind { 0 };
    };

    // Nothing when the command's key is not there yet.
    std::optional<Sealed> seal(std::uint8_t command, const Bytes& data);
    std::optional<JVBLEPlusFrameRecord> open(const Bytes& sealed, int kind);

    // The cloud's auth key (32 hex digits) and random (12 hex digits).
    void setServerKeys(const std::string& authKey, const std::string& serverRandom);
    // setPlusAuthKey: the login key (the local key's first 6 characters).
    void setPassword(const std::string& password);
    void applyDeviceInfo(const JVBLEPlusDevInfo& info);
    void setBonded(bool bonded);
    bool bonded() const;
    std::string randomHex() const;
    std::string sv() const;
    std::string pv() const;
    // The CRC-8 session key of upgrades; empty before the device random
    // and the login key are known.
    std::string sessionKeyHex() const;
    // Forgets the counters (a new connection).
    void resetCounters();
    // Whether `sequence` comes after `last`: 1 to 32767 steps ahead, modulo 65536.
    static bool follows(std::uint16_t sequence, std::uint16_t last);

private:
    std::optional<Bytes> keyOf(int kind) const;
    mutable std::mutex m_lock;
    std::string m_authKey, m_serverRandom, m_password, m_random, m_sv, m_pv;
    bool m_bonded { false };
    std::uint16_t m_sequence { 0 };
    std::optional<std::uint16_t> m_lastIn;
};
