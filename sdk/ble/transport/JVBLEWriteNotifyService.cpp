#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"

std::string JVBLEWriteNotifyService::devId() const
{
    std::lock_guard guard(m_lock);
    return m_devId;
}

void JVBLEWriteNotifyService::setDevId(const std::string& devId)
{
    std::lock_guard guard(m_lock);
    m_devId = devId;
}

std::string JVBLEWriteNotifyService::productKey() const
{
    std::lock_guard guard(m_lock);
    return m_productKey;
}

void JVBLEWriteNotifyService::setProductKey(const std::string& productKey)
{
    std::lock_guard guard(m_lock);
    m_productKey = productKey;
}

std::shared_ptr<JVBLEPeripheral> JVBLEWriteNotifyService::peripheral() const
{
    std::lock_guard guard(m_lock);
    return m_peripheral.lock();
}

void JVBLEWriteNotifyService::setReportHandler(ReportHandler handler)
{
    std::lock_guard guard(m_lock);
    m_report = std::move(handler);
}

void JVBLEWriteNotifyService::attach(const std::string& uuid, std::shared_ptr<JVBLEPeripheral> peripheral,
    std::shared_ptr<JVBLECharacteristic> write, std::shared_ptr<JVBLECharacteristic> notify,
    std::function<void(const std::optional<NSError>&)> ready)
{
    {
        std::lock_guard guard(m_lock);
        m_uuid = uuid;
        m_peripheral = peripheral;
        m_write = write;
        m_notify = notify;
        m_decoder.reset();
    }
    if (!write || !notify) {
        if (ready)
            DispatchQueue::main()->async([ready] {
                ready(jvBLEAgentError(JVBLEAgentError::NoCharacteristic, "the device lacks its write or notify characteristic"));
            });
        return;
    }
    std::weak_ptr<JVBLEWriteNotifyService> weak = weak_from_this();
    auto first = std::make_shared<bool>(true);
    // Let go of `ready` once it ran: it may hold this service.
    auto readyOnce = std::make_shared<std::function<void(const std::optional<NSError>&)>>(std::move(ready));
    notify->notifyValue(true, [weak, first, readyOnce](const Bytes& value, const std::optional<NSError>& error) {
        if (*first) {
            *first = false;
            auto call = std::move(*readyOnce);
            *readyOnce = nullptr;
            if (call)
                call(error);
            return;
        }
        if (auto self = weak.lock(); self && !error)
            self->receive(value);
    });
}

std::shared_ptr<JVBLERequest> JVBLEWriteNotifyService::makeRequest(std::uint8_t command, const Bytes& data,
    Success success, Failure failure)
{
    auto request = std::make_shared<JVBLERequest>();
    std::shared_ptr<JVBLECharacteristic> write;
    {
        std::lock_guard guard(m_lock);
        request->sequence = std::uint8_t(++m_sequence);
        request->data = JVBLEBaseFrame::encode({ m_sequence, command, data });
        request->uuid = m_uuid;
        write = m_write;
    }
    request->requestType = 1;
    request->secType = command;
    request->bleProtocolV = 0;
    request->time = Clock::current().wallNow();
    request->success = std::move(success);
    request->failure = std::move(failure);
    std::weak_ptr<JVBLECharacteristic> weakWrite = write;
    request->write = [weakWrite](const Bytes& sub, std::function<void(const std::optional<NSError>&)> done) {
        auto c = weakWrite.lock();
        if (!c) {
            done(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is gone"));
            return;
        }
        c->writeData(sub, std::move(done));
    };
    return request;
}

void JVBLEWriteNotifyService::publishCommand(std::uint8_t command, const Bytes& data, Success success, Failure failure)
{
    if (isSendOTAData()) {
        // Commands do not go while upgrade data does; the caller still hears.
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(jvsdk_BLEErrorWithErrorCode(1501, "the device is taking an upgrade"));
        return;
    }
    auto p = peripheral();
    if (!p || !p->isConnected()) {
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
        return;
    }
    if (data.size() + JVBLEBaseFrame::kOverhead > JVBLESubpackage::kMaxFrame) {
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(jvsdk_BLEErrorWithErrorCode(1501, "the command is too long for the radio"));
        return;
    }
    auto request = makeRequest(command, data, std::move(success), std::move(failure));
    {
        std::lock_guard guard(m_lock);
        m_open.push_back(request);
    }
    m_writer->addRequest(request);
}

void JVBLEWriteNotifyService::publishDps(const Value& dps, const JVBLEKlv::SchemaTypes& types, Success success,
    Failure failure)
{
    auto klv = JVBLEKlv::encode(dps, types);
    if (!klv || klv->empty()) {
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(klv ? jvsdk_BLEErrorWithErrorCode(1501, "no data points to send") : klv.error());
        return;
    }
    publishCommand(JVBLEBaseCommand::PublishDps, *klv, std::move(success), std::move(failure));
}

void JVBLEWriteNotifyService::disconnected()
{
    std::deque<std::shared_ptr<JVBLERequest>> open;
    std::string uuid;
    {
        std::lock_guard guard(m_lock);
        open.swap(m_open);
        uuid = m_uuid;
        m_decoder.reset();
    }
    NSError gone = jvBLEAgentError(JVBLEAgentError::NotConnected, "the device disconnected");
    for (auto& r : open)
        r->fail(gone);
    m_writer->failRequestsOf(uuid, gone);
}

void JVBLEWriteNotifyService::receive(const Bytes& subpackage)
{
    Bytes frame;
    {
        std::lock_guard guard(m_lock);
        if (m_decoder.decode(subpackage) != JVBLESubpackageDecoder::Complete)
            return;
        frame = m_decoder.frame();
    }
    auto record = JVBLEBaseFrame::decode(frame);
    if (!record)
        return;
    if (record->command == JVBLEBaseCommand::ReportDps) {
        auto dps = JVBLEKlv::decode(record->data);
        ReportHandler handler;
        {
            std::lock_guard guard(m_lock);
            handler = m_report;
        }
        if (dps && handler)
            DispatchQueue::main()->async([handler, dps = *dps] { handler(dps); });
        return;
    }
    std::shared_ptr<JVBLERequest> matched;
    {
        std::lock_guard guard(m_lock);
        std::erase_if(m_open, [](const auto& r) { return r->isFinished(); });
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if ((*it)->secType == record->command) {
                matched = *it;
                m_open.erase(it);
                break;
            }
        }
    }
    if (matched)
        matched->succeed(record->data);
}
