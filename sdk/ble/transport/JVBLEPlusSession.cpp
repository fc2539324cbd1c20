#include "sdk/ble/transport/JVBLEPlusSession.h"

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"

std::optional<Bytes> JVBLEPlusSession::keyOf(int kind) const
{
    switch (kind) {
    case JVBLEPlusFrame::ServerKey:
        return JVBLESecureKeys::keyBytes(m_authKey);
    case JVBLEPlusFrame::PairKey:
        if (m_authKey.empty() || m_random.empty())
            return std::nullopt;
        return JVBLESecureKeys::keyBytes(JVBLEPlusKeys::pairKey(m_authKey, m_random));
    case JVBLEPlusFrame::LoginKey:
        if (m_password.empty())
            return std::nullopt;
        return JVBLESecureKeys::keyBytes(JVBLEPlusKeys::loginKey(m_password));
    case JVBLEPlusFrame::FrameKey:
        if (m_password.empty() || m_random.empty())
            return std::nullopt;
        return JVBLESecureKeys::keyBytes(JVBLEPlusKeys::frameKey(m_password, m_random));
    default:
        return std::nullopt;
    }
}

std::optional<JVBLEPlusSession::Sealed> JVBLEPlusSession::seal(std::uint8_t command, const Bytes& data)
{
    std::lock_guard guard(m_lock);
    int kind = JVBLEPlusKeys::kindForCommand(command, m_bonded);
    auto key = keyOf(kind);
    if (!key)
        return std::nullopt;
    Bytes prefix;
    if (kind == JVBLEPlusFrame::ServerKey) {
        auto random = hexDecode(m_serverRandom);
        if (!random || random->empty())
            return std::nullopt;
        prefix = *random;
    }
    std::uint16_t sequence = std::uint16_t(m_sequence + 1);
    Bytes plain = JVBLEPlusFrame::encode({ sequence, command, data }, prefix);
    if (plain.empty())
        return std::nullopt;
    auto sealed = JVBLEPlusFrame::seal(plain, *key, prefix);
    if (!sealed)
        return std::nullopt;
    m_sequence = sequence;
    return Sealed { std::move(*sealed), sequence, kind };
}

bool JVBLEPlusSession::follows(std::uint16_t sequence, std::uint16_t last)
{
    auto ahead = std::uint16_t(sequence - last);
    return ahead != 0 && ahead < 0x8000;
}

std::optional<JVBLEPlusFrameRecord> JVBLEPlusSession::open(const Bytes& sealed, int kind)
{
    std::lock_guard guard(m_lock);
    auto key = keyOf(kind);
    if (!key)
        return std::nullopt;
    auto record = JVBLEPlusFrame::open(sealed, *key, 0);
    if (!record)
        return std::nullopt;
    // A frame that is not newer than the last one taken is a replay.
    if (m_lastIn && !follows(record->sequence, *m_lastIn))
        return std::nullopt;
    m_lastIn = record->sequence;
    return record;
}

void JVBLEPlusSession::setServerKeys(const std::string& authKey, const std::string& serverRandom)
{
    std::lock_guard guard(m_lock);
    m_authKey = authKey;
    m_serverRandom = serverRandom;
}

void JVBLEPlusSession::setPassword(const std::string& password)
{
    std::lock_guard guard(m_lock);
    m_password = password;
}

void JVBLEPlusSession::applyDeviceInfo(const JVBLEPlusDevInfo& info)
{
    std::lock_guard guard(m_lock);
    m_random = info.randomHex;
    m_sv = info.sv;
    m_pv = info.pv;
}

void JVBLEPlusSession::setBonded(bool bonded)
{
    std::lock_guard guard(m_lock);
    m_bonded = bonded;
}

bool JVBLEPlusSession::bonded() const
{
    std::lock_guard guard(m_lock);
    return m_bonded;
}

std::string JVBLEPlusSession::randomHex() const
{
    std::lock_guard guard(m_lock);
    return m_random;
}

std::string JVBLEPlusSession::sv() const
{
    std::lock_guard guard(m_lock);
    return m_sv;
}

std::string JVBLEPlusSession::pv() const
{
    std::lock_guard guard(m_lock);
    return m_pv;
}

std::string JVBLEPlusSession::sessionKeyHex() const
{
    std::lock_guard guard(m_lock);
    return JVBLEPlusKeys::sessionKey(m_random, m_password);
}

void JVBLEPlusSession::resetCounters()
{
    std::lock_guard guard(m_lock);
    m_sequence = 0;
    m_lastIn.reset();
}
