/*
 * Collects the callbacks of a LAN channel into vectors, in the order they arrive, so that a test
 * can check them afterwards. Each callback is paired with a respondsTo override that answers true,
 * which tells the channel that this delegate implements it. Records are stored by value and stay
 * readable after the callback returns. Nothing here clears the vectors, so counts run over the
 * whole life of the delegate.
 */
#pragma once
// A LAN channel delegate that records everything it hears. Called on the
// main thread only, like the tests that read it.

#include <optional>
#include <string>
#include <vector>

#include "sdk/base/lan/JarvoSmartSocketChannel.h"

class LanRecordingDelegate : public JarvoSmartSocketChannelDelegate {
public:
    // The error is stored as it was given, so a close without an error stays distinct from a
    // failed one.
    struct Disconnect {
        std::string devId;
        std::optional<NSError> error;
    };

    std::vector<std::string> connected;
    std::vector<Disconnect> disconnected;
    std::vector<JarvoSmartSocketReadModel> tcpRecords;
    std::vector<JarvoSmartSocketReadModel> udpRecords;
    std::vector<std::optional<NSError>> udpCloses;

    bool respondsTo_socketDidTcpConnected() const override { return true; }
    void socketDidTcpConnected(JarvoSmartSocketChannel&, const std::string& devId) override
    {
        connected.push_back(devId);
    }
    bool respondsTo_socket_didReceiveTcpData_tag_devId() const override { return true; }
    void socket_didReceiveTcpData_tag_devId(JarvoSmartSocketChannel&, const JarvoSmartSocketReadModel& record, long,
        const std::string&) override
    {
        tcpRecords.push_back(record);
    }
    bool respondsTo_socketDidTcpDisconnect() const override { return true; }
    void socketDidTcpDisconnect(JarvoSmartSocketChannel&, const std::string& devId,
        const std::optional<NSError>& error) override
    {
        disconnected.push_back({ devId, error });
    }
    bool respondsTo_socket_didReceiveUdpData() const override { return true; }
    void socket_didReceiveUdpData(JarvoSmartSocketChannel&, const JarvoSmartSocketReadModel& record) override
    {
        udpRecords.push_back(record);
    }
    bool respondsTo_socketDidUdpClose() const override { return true; }
    void socketDidUdpClose(JarvoSmartSocketChannel&, const std::optional<NSError>& error) override
    {
        udpCloses.push_back(error);
    }

    // Looks at TCP records only and returns copies in arrival order; no match gives an empty
    // vector.
    std::vector<JarvoSmartSocketReadModel> recordsOfType(std::int32_t type) const
    {
        std::vector<JarvoSmartSocketReadModel> out;
        for (const auto& record : tcpRecords)
            if (record.type() == type)
                out.push_back(record);
        return out;
    }
};
