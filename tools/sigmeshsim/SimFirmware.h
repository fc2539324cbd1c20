#pragma once
// The simulated node's two firmware services, written from docs/protocols.md
// 50 alone.
//
// SimPlainFirmware takes the plain upload on the proxy's OTA characteristic:
// the start frame, 20-byte packets with their CRC in index order, the end
// frame with the last index and its complement; a good end installs the
// image (the version goes up by one).
//
// SimSecureFirmware plays service "1910": frames in subpackages on "2B11",
// answers in subpackages on "2B10", sealed under the device key (then with
// its random). It keeps what it received across connections, so a broken
// upgrade resumes where the image's CRC-32 still matches. Faults for tests:
// "corrupt:CMD" sends that command's answers with a broken CRC,
// "silent:N" leaves data packet N (of a connection) unanswered,
// "refuse:N" refuses data packet N, "drop:N" answers data packet N and
// then breaks the link (takeLinkLoss), "plain" answers
// unencrypted (kind 0), "pid" reports a product id mismatch.
//
//   SimSecureFirmware fw(devKey, "sigl0001", 128);
//   for (auto& sub : fw.write(subpackage)) notify("2B10", sub);
//
// Thread-safety: one thread drives each object.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "tools/bleair/NodeProtocol.h"

namespace sim {

std::uint32_t crc32Of(const Bytes& data, std::size_t size);

class SimPlainFirmware {
public:
    void write(const Bytes& value);

    bool started() const { return m_started; }
    // The image as received (the last chunk filled with 0xFF).
    const Bytes& received() const { return m_received; }
    const Bytes& installed() const { return m_installed; }
    std::uint16_t version() const { return m_version; }
    int badPackets() const { return m_badPackets; }
    int installs() const { return m_installs; }
    void setVersion(std::uint16_t v) { m_version = v; }

private:
    bool m_started { false };
    std::uint32_t m_next { 0 };
    Bytes m_received;
    Bytes m_installed;
    std::uint16_t m_version { 0x0102 };
    int m_badPackets { 0 };
    int m_installs { 0 };
};

class SimSecureFirmware {
public:
    SimSecureFirmware(Bytes devKey, std::string productId, std::uint16_t packetSize, std::string fault = {});

    // One subpackage written to "2B11"; the subpackages to notify on "2B10".
    std::vector<Bytes> write(const Bytes& subpackage);
    // A new connection: the session (random, sequence, joiner) starts over;
    // the bytes held stay.
    void reconnect();

    // True once after a "drop" fault: the link carrying this node goes down.
    bool takeLinkLoss() { return std::exchange(m_linkLoss, false); }
    void setFault(std::string fault) { m_fault = std::move(fault); }

    const Bytes& held() const { return m_held; }
    const Bytes& installed() const { return m_installed; }
    int installs() const { return m_installs; }
    // IVs the app used, in order (the node reads each frame's own).
    const std::vector<Bytes>& ivs() const { return m_ivs; }
    int dataPackets() const { return m_dataPackets; }

private:
    std::vector<Bytes> frame(const Bytes& wire);
    std::vector<Bytes> answer(std::uint16_t command, const Bytes& data, int kind);
    Bytes material(int kind) const;
    long faultNumber(const std::string& name) const;

    Bytes m_devKey;
    std::string m_productId;
    std::uint16_t m_packetSize;
    std::string m_fault;
    Bytes m_random;
    bleair::NodeJoiner m_joiner;
    std::uint32_t m_sn { 0 };
    // The image being received: length, CRC-32, MD5.
    std::uint32_t m_length { 0 };
    std::uint32_t m_crc { 0 };
    Bytes m_md5;
    Bytes m_held;
    std::uint32_t m_nextPacket { 0 };
    int m_dataPackets { 0 };
    Bytes m_installed;
    int m_installs { 0 };
    std::vector<Bytes> m_ivs;
    bool m_linkLoss { false };
};

} // namespace sim
