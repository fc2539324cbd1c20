#include "tools/sigmeshsim/SimNodeFirmware.h"

#include <cctype>

#include "tools/sigmeshsim/SimNode.h"

namespace sim {

namespace {

std::string fwUpper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

SimNodeFirmware::SimNodeFirmware(const SimNodeRecord& record)
{
    if (record.firmware == "plain" || record.firmware == "both") {
        m_plain = std::make_unique<SimPlainFirmware>();
        m_plain->setVersion(record.version);
    }
    m_secureServed = record.firmware == "secure" || record.firmware == "both";
    m_baseVersion = record.version;
    m_productId = record.productId;
    m_packetSize = record.firmwarePacketSize;
    m_fault = record.firmwareFault;
}

int SimNodeFirmware::installs() const
{
    return m_earlierInstalls + (m_plain ? m_plain->installs() : 0) + (m_secure ? m_secure->installs() : 0);
}

Bytes SimNodeFirmware::revision() const
{
    std::uint16_t v = version();
    return bytesFromString(std::string("FW") + char('0' + (v >> 8) % 10) + char('0' + (v & 0xFF) % 10) + "-sim");
}

std::string SimNodeFirmware::gattTable() const
{
    std::string table;
    if (m_secureServed)
        table += ";1910:2B11/wW,2B10/n";
    if (m_plain)
        table += std::string(";") + kPlainService + ":" + kPlainCharacteristic + "/W";
    return table;
}

void SimNodeFirmware::notifyEnabled(const std::string& central, const std::string& characteristic, bool on)
{
    if (!m_secureServed || fwUpper(characteristic) != "2B10")
        return;
    if (on)
        m_listening.insert(central);
    else
        m_listening.erase(central);
}

void SimNodeFirmware::centralDisconnected(const std::string& central)
{
    m_listening.erase(central);
    if (m_secure && central == m_secureCentral) {
        m_secure->reconnect();
        m_secureCentral.clear();
    }
}

bool SimNodeFirmware::gattWrite(const std::string& central, const std::string& characteristic, const Bytes& value,
    const Bytes& devKey, const Notify& notify)
{
    std::string c = fwUpper(characteristic);
    if (m_plain && c == kPlainCharacteristic) {
        m_plain->write(value);
        return true;
    }
    if (!m_secureServed || c != "2B11")
        return false;
    // A node provisioned anew has a new device key: what it held is gone.
    if (!m_secure || devKey != m_secureKey) {
        if (m_secure)
            m_earlierInstalls += m_secure->installs();
        m_secure = std::make_unique<SimSecureFirmware>(devKey, m_productId, m_packetSize, m_fault);
        m_secureKey = devKey;
        m_secureCentral = central;
    }
    if (central != m_secureCentral) {
        m_secure->reconnect();
        m_secureCentral = central;
    }
    for (const Bytes& answer : m_secure->write(value))
        if (m_listening.contains(central) && notify)
            notify("1910", "2B10", answer);
    return true;
}

}
