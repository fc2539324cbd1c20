#pragma once
// SimNodeFirmware: a simulated node's firmware services on its GATT table,
// as its record asks: "plain" serves the OTA characteristic of the plain
// upload, "secure" the service "1910" ("2B11" in, "2B10" out), "both" both.
// The secure service's held bytes outlive connections, so an upgrade
// resumes. docs/protocols.md 50.1 and 50.2.
//
//   SimNodeFirmware fw(record);
//   fw.gattWrite(central, "2B11", value, notify);  // true when it was ours
//
// Thread-safety: the world's one thread.

#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <set>
#include <string>

#include "platform/foundation/Bytes.h"
#include "tools/sigmeshsim/SimFirmware.h"

namespace sim {

struct SimNodeRecord;

class SimNodeFirmware {
public:
    static constexpr const char* kPlainService = "00010203-0405-0607-0809-0A0B0C0D1912";
    static constexpr const char* kPlainCharacteristic = "00010203-0405-0607-0809-0A0B0C0D2B12";
    using Notify = std::function<void(const std::string& service, const std::string& characteristic, const Bytes&)>;

    explicit SimNodeFirmware(const SimNodeRecord& record);

    // The services to add to the node's table ("" for none).
    std::string gattTable() const;
    void notifyEnabled(const std::string& central, const std::string& characteristic, bool on);
    void centralDisconnected(const std::string& central);
    // `devKey` is the node's device key now (it may be provisioned later).
    bool gattWrite(const std::string& central, const std::string& characteristic, const Bytes& value,
        const Bytes& devKey, const Notify& notify);

    // Images installed by either service, and the version they make: the
    // record's, one more for each install.
    int installs() const;
    std::uint16_t version() const { return std::uint16_t(m_baseVersion + installs()); }
    // The Firmware Revision String (0x2A26): "FW", the major and minor
    // version as one character each, then "-sim".
    Bytes revision() const;

    SimPlainFirmware* plain() { return m_plain.get(); }
    SimSecureFirmware* secure() { return m_secure.get(); }

private:
    std::unique_ptr<SimPlainFirmware> m_plain;
    std::unique_ptr<SimSecureFirmware> m_secure;
    bool m_secureServed { false };
    Bytes m_secureKey;
    std::string m_productId;
    std::uint16_t m_packetSize { 128 };
    std::uint16_t m_baseVersion { 0x0102 };
    // Installs of secure services dropped for a new device key.
    int m_earlierInstalls { 0 };
    std::string m_fault;
    std::set<std::string> m_listening;
    std::string m_secureCentral;
};

}
