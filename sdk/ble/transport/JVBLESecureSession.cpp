/*
 * Seals outgoing commands and opens incoming frames for one connection, using key texts and device
 * facts gathered along the way. Keys are either handed in or derived here; applyDeviceInfo stores
 * the device random that key 2 and the session key are computed with, so it has to run before
 * those are made. Sealing and opening both pick their key through keyOfKind, and each moves its
 * counter only after the frame has passed every check. One mutex guards all of this state.
 */
#include "sdk/ble/transport/JVBLESecureSession.h"

#include <openssl/rand.h>

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"

namespace {

// An IV the app chooses: 16 characters of a random text, drawn from a
// strong source (the devices read the bytes, not how they were made).
Bytes secureSessionRandomIV()
{
    static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint8_t raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1)
        return {};
    Bytes iv;
    // The modulus leaves out the array's closing zero: a raw byte of 200 gives 200 % 62 = 14, the
    // letter e.
    for (std::uint8_t b : raw)
        iv.push_back(std::uint8_t(kAlphabet[b % 62]));
    return iv;
}

} // namespace

// Takes no lock itself: seal and open call it with m_lock already held, and one thread must not
// lock a std::mutex twice.
std::optional<Bytes> JVBLESecureSession::keyOfKind(int kind) const
{
    switch (kind) {
    case JVBLESecureFrame::Key1:
        return JVBLESecureKeys::keyBytes(m_key1);
    case JVBLESecureFrame::Key2:
        return JVBLESecureKeys::keyBytes(m_key2);
    case JVBLESecureFrame::Key3:
        return JVBLESecureKeys::keyBytes(m_key3);
    case JVBLESecureFrame::Key4:
        return JVBLESecureKeys::keyBytes(m_key4);
    case JVBLESecureFrame::Session:
        return JVBLESecureKeys::keyBytes(m_session);
    default:
        return Bytes {};
    }
}

std::optional<JVBLESecureSession::Sealed> JVBLESecureSession::seal(std::uint16_t command, const Bytes& data)
{
    std::lock_guard guard(m_lock);
    int kind = JVBLESecureKeys::kindForCommand(command, m_bond, m_encryptType);
    auto key = keyOfKind(kind);
    if (!key)
        return std::nullopt;
    Bytes iv;
    // A stored IV text that is not hex, or not kIVSize bytes long, fails the seal; a random IV is
    // used only when no text is stored.
    if (!m_ivText.empty()) {
        auto fixed = hexDecode(m_ivText);
        if (!fixed || fixed->size() != JVBLESecureFrame::kIVSize)
            return std::nullopt;
        iv = *fixed;
    } else {
        iv = secureSessionRandomIV();
    }
    std::uint32_t sequence = m_sequence + 1;
    Bytes plain = JVBLESecureFrame::encode({ sequence, 0, command, data });
    if (plain.empty())
        return std::nullopt;
    auto sealed = JVBLESecureFrame::seal(plain, kind, *key, iv);
    if (!sealed)
        return std::nullopt;
    // Stored only now, so a failed seal uses up no number: after frame 4 and one failure, the next
    // good frame still carries 5.
    m_sequence = sequence;
    return Sealed { std::move(*sealed), sequence, kind };
}

std::optional<JVBLESecureFrameRecord> JVBLESecureSession::open(const Bytes& sealed)
{
    std::lock_guard guard(m_lock);
    auto opened = JVBLESecureFrame::open(sealed, [this](int kind) { return keyOfKind(kind); },
        JVBLESecureFrame::IVOnlyWhenSealed);
    if (!opened)
        return std::nullopt;
    // A device numbers its frames upwards from 1 on every connection.
    if (opened->record.sequence == 0 || (m_lastIn && opened->record.sequence <= *m_lastIn))
        return std::nullopt;
    // With 7 stored, a frame numbered 7 or 6 is dropped while 8 or 12 is taken, so gaps are
    // allowed. A refused frame leaves the mark where it was.
    m_lastIn = opened->record.sequence;
    return opened->record;
}

void JVBLESecureSession::applyDeviceInfo(const JVBLESecurityDevInfo& info, bool forceKey2)
{
    std::lock_guard guard(m_lock);
    // A flag of 0 gives type 1, which makes key 2 below whatever forceKey2 says; any other flag
    // gives type 2.
    m_encryptType = info.flag == "0" ? 1 : 2;
    m_srand = info.srand;
    m_bond = info.bond;
    m_pv = info.pv;
    m_sv = info.sv;
    m_sv2 = info.sv2;
    m_dv = info.dv;
    m_dv2 = info.dv2;
    m_mcuSv = info.mcuSv;
    m_mcuDv = info.mcuDv;
    // Key 1 is settled before key 2 below, which is computed from it and from the random just
    // stored.
    if (!info.isSupportRegisterKey)
        m_key1 = JVBLESecureKeys::key1FromAuthKey(info.authKey);
    if (!info.devId.empty())
        m_devId = info.devId;
    if (forceKey2 || m_encryptType == 1)
        m_key2 = JVBLESecureKeys::key2(m_key1, m_srand);
}

// An empty text leaves the stored one in place, so the key can be replaced without losing the IV
// text.
void JVBLESecureSession::setSecretKey1(const std::string& key1, const std::string& ivText)
{
    std::lock_guard guard(m_lock);
    if (!key1.empty())
        m_key1 = key1;
    if (!ivText.empty())
        m_ivText = ivText;
}

// Uses key 1 and the device random as they stand now; a later change to either does not update key
// 2.
void JVBLESecureSession::makeKey2()
{
    std::lock_guard guard(m_lock);
    m_key2 = JVBLESecureKeys::key2(m_key1, m_srand);
}

void JVBLESecureSession::setSecretKey2(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_key2 = key;
}

void JVBLESecureSession::setSecretKey3(const std::string& key)
{
    std::lock_guard guard(m_lock);
    m_key3 = key;
}

void JVBLESecureSession::makeKey4(const std::string& password)
{
    std::lock_guard guard(m_lock);
    m_key4 = JVBLESecureKeys::key4(password);
}

void JVBLESecureSession::makeSessionKey(const std::string& password)
{
    std::lock_guard guard(m_lock);
    m_session = JVBLESecureKeys::sessionKey(password, m_srand);
}

bool JVBLESecureSession::bond() const
{
    std::lock_guard guard(m_lock);
    return m_bond;
}

void JVBLESecureSession::setBond(bool bond)
{
    std::lock_guard guard(m_lock);
    m_bond = bond;
}

int JVBLESecureSession::encryptType() const
{
    std::lock_guard guard(m_lock);
    return m_encryptType;
}

std::string JVBLESecureSession::srand() const
{
    std::lock_guard guard(m_lock);
    return m_srand;
}

std::string JVBLESecureSession::pv() const
{
    std::lock_guard guard(m_lock);
    return m_pv;
}

std::string JVBLESecureSession::sv() const
{
    std::lock_guard guard(m_lock);
    return m_sv;
}

std::string JVBLESecureSession::mcuSv() const
{
    std::lock_guard guard(m_lock);
    return m_mcuSv;
}

std::string JVBLESecureSession::devId() const
{
    std::lock_guard guard(m_lock);
    return m_devId;
}

void JVBLESecureSession::setDevId(const std::string& devId)
{
    std::lock_guard guard(m_lock);
    m_devId = devId;
}

std::string JVBLESecureSession::secretKey2() const
{
    std::lock_guard guard(m_lock);
    return m_key2;
}

std::string JVBLESecureSession::secretKey3() const
{
    std::lock_guard guard(m_lock);
    return m_key3;
}

bool JVBLESecureSession::hasSessionKey() const
{
    std::lock_guard guard(m_lock);
    return !m_session.empty();
}

// Keys and device facts stay. The next sealed frame is numbered 1, and the first incoming frame
// may carry any number but 0.
void JVBLESecureSession::resetCounters()
{
    std::lock_guard guard(m_lock);
    m_sequence = 0;
    m_lastIn.reset();
}
