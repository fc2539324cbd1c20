#pragma once
// JVMeshSecurityOTAPeripheralLink: the secure firmware upgrade's link over a
// connected proxy node: frames go to "2B11" of service "1910" in
// subpackages, one write after the other (each waits for the last to be
// taken), and "2B10" notifications come back as they arrive.
//
//   auto link = std::make_shared<JVMeshSecurityOTAPeripheralLink>(peripheral, agent);
//   auto ota = std::make_shared<JVMeshSecurityOTAService>(link, devKey, pid, image);
//
// Thread-safety: main queue.

#include <deque>
#include <memory>

#include "sdk/mesh/sig/JVMeshSecurityOTAService.h"

class JVBLEAgent;
class JVBLEPeripheral;

class JVMeshSecurityOTAPeripheralLink : public JVMeshSecurityOTALink,
                                        public std::enable_shared_from_this<JVMeshSecurityOTAPeripheralLink> {
public:
    static constexpr const char* kService = "1910";
    static constexpr const char* kWrite = "2B11";
    static constexpr const char* kNotify = "2B10";

    JVMeshSecurityOTAPeripheralLink(std::weak_ptr<JVBLEPeripheral> peripheral, std::weak_ptr<JVBLEAgent> agent);

    bool isConnected() const override;
    bool prepare(std::function<void(const Bytes&)> onValue) override;
    void writeFrame(const Bytes& frame) override;

private:
    void writeNext();

    std::weak_ptr<JVBLEPeripheral> m_peripheral;
    std::weak_ptr<JVBLEAgent> m_agent;
    std::deque<Bytes> m_pending;
    bool m_writing { false };
};
