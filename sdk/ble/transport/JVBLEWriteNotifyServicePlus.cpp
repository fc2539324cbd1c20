// JVBLEWriteNotifyService's plus half: commands sealed through the
// device's JVBLEPlusSession, the key kind in the subpackages' frame-type
// nibble, answers matched by command under the family's answer rules, and
// reports (command 7) to the report handler. docs/protocols.md 54.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

namespace {

// Which answers of the plus family succeed. A pair answer counts only as
// exactly 00: anything else would bind a device that refused.
bool plusAnswerAccepted(std::uint8_t command, const Bytes& data)
{
    switch (command) {
    case JVBLEPlusCommand::Pair:
        return data.size() == 1 && data[0] == 0x00;
    case JVBLEPlusCommand::PublishDps:
        return !data.empty() && data.back() == 0x00;
    case JVBLEPlusCommand::OtaStart:
        return !data.empty() && data[0] == 0x00;
    default:
        return true;
    }
}

void plusRefuse(JVBLEWriteNotifyService::Failure failure, const NSError& error)
{
    JVBLERequest dead;
    dead.failure = std::move(failure);
    dead.fail(error);
}

} // namespace

void JVBLEWriteNotifyService::publishPlusCommand(std::uint8_t command, const Bytes& data, Success success,
    Failure failure)
{
    if (!m_plus)
        return plusRefuse(std::move(failure), jvsdk_BLEErrorWithErrorCode(1501, "not a plus device"));
    if (isSendOTAData())
        return plusRefuse(std::move(failure), jvsdk_BLEErrorWithErrorCode(1501, "the device is taking an upgrade"));
    auto p = peripheral();
    if (!p || !p->isConnected())
        return plusRefuse(std::move(failure), jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    if (data.size() > JVBLEPlusFrame::kMaxData)
        return plusRefuse(std::move(failure), jvsdk_BLEErrorWithErrorCode(1501, "the command is too long for the radio"));
    std::unique_lock order(m_sendOrder);
    auto sealed = m_plus->seal(command, data);
    if (!sealed) {
        order.unlock();
        return plusRefuse(std::move(failure),
            jvsdk_BLEErrorWithErrorCode(1501, "the device's key for this command is not there"));
    }
    auto request = std::make_shared<JVBLERequest>();
    {
        std::lock_guard guard(m_lock);
        request->uuid = m_uuid;
    }
    request->requestType = 4;
    request->secType = command;
    request->secretType = std::uint64_t(sealed->kind);
    // The device learns the kind from the frame-type nibble.
    request->bleProtocolV = sealed->kind;
    request->sequence = std::uint8_t(sealed->sequence);
    request->devId = devId();
    request->data = std::move(sealed->bytes);
    request->time = Clock::current().wallNow();
    request->success = std::move(success);
    request->failure = std::move(failure);
    queuePlus(request);
}

void JVBLEWriteNotifyService::publishUpgradeFrame(std::uint8_t frameType, const Bytes& data, Success success,
    Failure failure)
{
    if (m_secure)
        return plusRefuse(std::move(failure), jvsdk_BLEErrorWithErrorCode(1501, "a secure device takes its own upgrade"));
    auto p = peripheral();
    if (!p || !p->isConnected())
        return plusRefuse(std::move(failure), jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    if (data.empty() || data.size() > JVBLESubpackage::kMaxFrame)
        return plusRefuse(std::move(failure), jvsdk_BLEErrorWithErrorCode(1501, "the frame does not fit the radio"));
    auto request = std::make_shared<JVBLERequest>();
    {
        std::lock_guard guard(m_lock);
        request->uuid = m_uuid;
    }
    request->requestType = 4;
    // Out of the plus commands' range, so answers never cross.
    request->secType = kUpgradeFrameBase + frameType;
    request->bleProtocolV = frameType;
    request->devId = devId();
    request->data = data;
    request->time = Clock::current().wallNow();
    request->success = std::move(success);
    request->failure = std::move(failure);
    queuePlus(request, true);
}

void JVBLEWriteNotifyService::queuePlus(const std::shared_ptr<JVBLERequest>& request, bool logWrites)
{
    std::shared_ptr<JVBLECharacteristic> write;
    {
        std::lock_guard guard(m_lock);
        write = m_write;
    }
    std::weak_ptr<JVBLECharacteristic> weakWrite = write;
    request->write = [weakWrite, logWrites](const Bytes& sub, std::function<void(const std::optional<NSError>&)> done) {
        // At the debug level: an image's thousands of writes reach a
        // console in debug mode and never the log file, which takes info
        // and above, so they cannot push the file's other lines out.
        if (logWrites)
            JVSDKLog(0, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "OTA writeData %s", hexEncode(sub).c_str());
        auto c = weakWrite.lock();
        if (!c) {
            done(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is gone"));
            return;
        }
        c->writeData(sub, std::move(done));
    };
    {
        std::lock_guard guard(m_lock);
        m_open.push_back(request);
    }
    m_writer->addRequest(request);
}

std::shared_ptr<JVBLERequest> JVBLEWriteNotifyService::takeOpen(std::uint16_t command)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_open, [](const auto& r) { return r->isFinished(); });
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if ((*it)->secType == command) {
            auto matched = *it;
            m_open.erase(it);
            return matched;
        }
    }
    return nullptr;
}

void JVBLEWriteNotifyService::receivePlus(const Bytes& frame, int kind)
{
    auto record = m_plus->open(frame, kind);
    if (!record)
        return;
    if (record->command == JVBLEPlusCommand::TimeRequest && takeTimeRequest(record->command))
        return;
    if (record->command == JVBLEPlusCommand::ReportDps)
        return reportDps(record->data);
    auto matched = takeOpen(record->command);
    if (!matched) {
        // A frame the device sends on its own (an upgrade's verdict).
        DeviceRequestHandler handler;
        {
            std::lock_guard guard(m_lock);
            handler = m_deviceRequest;
        }
        if (handler)
            DispatchQueue::main()->async([handler, command = record->command, data = record->data] { handler(command, data); });
        return;
    }
    if (plusAnswerAccepted(record->command, record->data))
        matched->succeed(record->data);
    else
        matched->fail(jvsdk_BLEErrorWithErrorCode(1501, "the device refused"));
}
