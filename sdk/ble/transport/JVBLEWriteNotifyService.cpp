/*
 * Carries commands to one device and sorts what comes back, for three frame families: secure when
 * m_secure is set, plus when m_plus is set, base otherwise. A command is numbered, listed in
 * m_open and queued on the writer; receive joins subpackages into a frame and gives its data to a
 * handler or to the oldest open request with the same code. m_lock guards the fields and is
 * released before requests are ended; m_sendOrder, taken before it, keeps the queue in numbering
 * order. Call attach on every new connection and disconnected when it ends.
 */
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"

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

// Null once the peripheral is gone, since it is held weakly; senders test both this and
// isConnected before they build a frame.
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

// Stores the parts of the new connection, clears what the last one left, then subscribes. The
// ready block may be empty. It runs on the main queue when a characteristic is missing, otherwise
// on whatever thread delivers the first notify callback.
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
    // Reset before subscribing, so that no new frame meets an old counter. The device starts again
    // from 1, and with 40 still stored its frames 1 to 40 would be dropped as repeats.
    if (m_secure)
        m_secure->resetCounters();
    if (m_plus)
        m_plus->resetCounters();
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
        // The first callback is taken as the outcome of subscribing: its error, if there is one,
        // goes to ready, and its value is not decoded.
        if (*first) {
            *first = false;
            // A moved-from std::function has no promised state, hence the explicit clearing after
            // the move.
            auto call = std::move(*readyOnce);
            *readyOnce = nullptr;
            if (call)
                call(error);
            return;
        }
        // Values that come with an error are dropped, as are those that arrive after the service
        // is gone.
        if (auto self = weak.lock(); self && !error)
            self->receive(value);
    });
}

// Builds a base-frame request without queueing it. Callers hold m_sendOrder from here until
// addRequest, so that the number taken here matches the request's place in the writer's queue.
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
    // Held weakly, so a waiting request does not keep the characteristic alive. It is also the one
    // known when the request was made: a request left from an earlier attach does not go out on
    // the new characteristic.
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

// Secure and plus devices leave at once for their own paths, so the checks below apply to base
// frames only. Each refusal reaches the caller through the failure block.
void JVBLEWriteNotifyService::publishCommand(std::uint8_t command, const Bytes& data, Success success, Failure failure)
{
    if (m_secure)
        return publishSecureCommand(command, data, std::move(success), std::move(failure));
    if (m_plus)
        return publishPlusCommand(command, data, std::move(success), std::move(failure));
    if (isSendOTAData()) {
        // Commands do not go while upgrade data does; the caller still hears.
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(jvsdk_BLEErrorWithErrorCode(1501, "the device is taking an upgrade"));
        return;
    }
    auto p = peripheral();
    if (!p || !p->isConnected()) {
        // This request is never queued; failing it brings the error to the caller in the same way
        // as for a command that was sent.
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
        return;
    }
    // Checked before makeRequest, so a command that is too long takes no sequence number.
    if (data.size() + JVBLEBaseFrame::kOverhead > JVBLESubpackage::kMaxFrame) {
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(jvsdk_BLEErrorWithErrorCode(1501, "the command is too long for the radio"));
        return;
    }
    // Held from numbering to queueing. Otherwise one thread could take 5, another take 6 and queue
    // it first, and the device would get 6 before 5.
    std::lock_guard order(m_sendOrder);
    auto request = makeRequest(command, data, std::move(success), std::move(failure));
    {
        std::lock_guard guard(m_lock);
        // Listed before it is queued, because the answer may arrive as soon as the writer has the
        // request and would then find no match.
        m_open.push_back(request);
    }
    m_writer->addRequest(request);
}

// Encodes the data points once and sends the same bytes under the publish code of the device's
// family. An encoding error is passed to failure unchanged, and points that encode to nothing are
// refused too, so no empty publish goes out.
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
    if (m_secure)
        return publishSecureCommand(JVBLESecureCommand::PublishDps, *klv, std::move(success), std::move(failure));
    if (m_plus)
        return publishPlusCommand(JVBLEPlusCommand::PublishDps, *klv, std::move(success), std::move(failure));
    publishCommand(JVBLEBaseCommand::PublishDps, *klv, std::move(success), std::move(failure));
}

void JVBLEWriteNotifyService::disconnected()
{
    // The list is emptied under the lock but failed outside it, because ending a request runs the
    // writer's hook on this thread.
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
    // Frames sent without expecting an answer are not in m_open, so the writer is asked to fail
    // whatever it still holds for this uuid.
    m_writer->failRequestsOf(uuid, gone);
}

// Does nothing visible until the decoder reports a whole frame. The order of the tests then
// matters: a secure device's frame goes to receiveSecure whatever its kind, and kinds 14 and 15
// are taken out before the plus and base decoding.
void JVBLEWriteNotifyService::receive(const Bytes& subpackage)
{
    Bytes frame;
    int kind = 0;
    {
        // attach and disconnected reset the decoder under this same lock. Frame and type are read
        // in one hold, so they belong to the same frame.
        std::lock_guard guard(m_lock);
        if (m_decoder.decode(subpackage) != JVBLESubpackageDecoder::Complete)
            return;
        frame = m_decoder.frame();
        kind = m_decoder.type();
    }
    if (m_secure)
        return receiveSecure(frame);
    if (kind == 14 || kind == 15) {
        // These frames are matched by kind instead of by a decoded command: kind 14 looks for an
        // open request under kUpgradeFrameBase + 14. Without a match the frame is dropped.
        if (auto matched = takeOpen(std::uint16_t(kUpgradeFrameBase + kind)))
            matched->succeed(frame);
        return;
    }
    if (m_plus)
        return receivePlus(frame, kind);
    auto record = JVBLEBaseFrame::decode(frame);
    if (!record)
        return;
    // With no handler set, the frame goes on to the matching below, where an open request with
    // this code may take it.
    if (record->command == JVBLEBaseCommand::TimeRequest && takeTimeRequest(record->command))
        return;
    if (record->command == JVBLEBaseCommand::ReportDps)
        return reportDps(record->data);
    std::shared_ptr<JVBLERequest> matched;
    {
        std::lock_guard guard(m_lock);
        // Requests that ended without an answer stay listed until a sweep like this one. Left in,
        // such a request could swallow the answer meant for a later one with the same code.
        std::erase_if(m_open, [](const auto& r) { return r->isFinished(); });
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            // New requests are added at the back, so the first match is the oldest. With two open
            // requests of one code, the first answer settles the earlier; the answer's sequence
            // number plays no part.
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

std::shared_ptr<JVBLECharacteristic> JVBLEWriteNotifyService::writeCharacteristic() const
{
    std::lock_guard guard(m_lock);
    return m_write;
}

std::shared_ptr<JVBLECharacteristic> JVBLEWriteNotifyService::otaCharacteristic() const
{
    std::lock_guard guard(m_lock);
    return m_ota;
}

void JVBLEWriteNotifyService::setOtaCharacteristic(std::shared_ptr<JVBLECharacteristic> ota)
{
    std::lock_guard guard(m_lock);
    m_ota = std::move(ota);
}

void JVBLEWriteNotifyService::setTimedReportHandler(TimedReportHandler handler)
{
    std::lock_guard guard(m_lock);
    m_timedReport = std::move(handler);
}

void JVBLEWriteNotifyService::setDeviceRequestHandler(DeviceRequestHandler handler)
{
    std::lock_guard guard(m_lock);
    m_deviceRequest = std::move(handler);
}

void JVBLEWriteNotifyService::setTimeRequestHandler(TimeRequestHandler handler)
{
    std::lock_guard guard(m_lock);
    m_timeRequest = std::move(handler);
}

// Returns whether a handler took the request. The handler is copied under the lock and called
// later on the main queue, so replacing it does not affect a call already queued.
bool JVBLEWriteNotifyService::takeTimeRequest(std::uint16_t command)
{
    TimeRequestHandler handler;
    {
        std::lock_guard guard(m_lock);
        handler = m_timeRequest;
    }
    if (!handler)
        return false;
    DispatchQueue::main()->async([handler, command] { handler(command); });
    return true;
}

// True means queued, not yet written; false means nothing was queued. Secure devices are turned
// away here and served by sendSecureFrame.
bool JVBLEWriteNotifyService::sendAnswerFrame(std::uint8_t command, const Bytes& data)
{
    if (m_secure || isSendOTAData())
        return false;
    auto p = peripheral();
    if (!p || !p->isConnected())
        return false;
    std::lock_guard order(m_sendOrder);
    std::shared_ptr<JVBLERequest> request;
    if (m_plus) {
        if (data.size() > JVBLEPlusFrame::kMaxData)
            return false;
        auto sealed = m_plus->seal(command, data);
        if (!sealed)
            return false;
        request = std::make_shared<JVBLERequest>();
        {
            std::lock_guard guard(m_lock);
            request->uuid = m_uuid;
        }
        request->requestType = 4;
        request->secType = command;
        request->secretType = std::uint64_t(sealed->kind);
        request->bleProtocolV = sealed->kind;
        request->sequence = std::uint8_t(sealed->sequence);
        request->devId = devId();
        request->data = std::move(sealed->bytes);
        request->time = Clock::current().wallNow();
        std::weak_ptr<JVBLECharacteristic> weakWrite = writeCharacteristic();
        request->write = [weakWrite](const Bytes& sub, std::function<void(const std::optional<NSError>&)> done) {
            auto c = weakWrite.lock();
            if (!c)
                return done(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is gone"));
            c->writeData(sub, std::move(done));
        };
    } else {
        if (data.size() + JVBLEBaseFrame::kOverhead > JVBLESubpackage::kMaxFrame)
            return false;
        request = makeRequest(command, data, nullptr, nullptr);
    }
    // Makes the request end once it is written. It is never put in m_open, so no incoming frame
    // could settle it.
    request->expectsAnswer = false;
    m_writer->addRequest(request);
    return true;
}

// Returns null when sealing fails. The caller must have checked that m_secure is set and must hold
// m_sendOrder, because seal gives the frame its number.
std::shared_ptr<JVBLERequest> JVBLEWriteNotifyService::makeSecureRequest(std::uint16_t command, const Bytes& data,
    Success success, Failure failure, bool expectsAnswer)
{
    auto sealed = m_secure->seal(command, data);
    if (!sealed)
        return nullptr;
    auto request = std::make_shared<JVBLERequest>();
    std::shared_ptr<JVBLECharacteristic> write;
    {
        std::lock_guard guard(m_lock);
        request->uuid = m_uuid;
        write = m_write;
    }
    request->requestType = 2;
    request->secType = command;
    request->secretType = std::uint64_t(sealed->kind);
    // devId() takes m_lock itself, so it is called after the block above has released it.
    request->devId = devId();
    // Keeps the low byte only: sequence 300 is noted as 44, while the frame itself carries the
    // full number.
    request->sequence = std::uint8_t(sealed->sequence);
    request->bleProtocolV = int(m_bleProtocolV.load());
    request->data = std::move(sealed->bytes);
    request->expectsAnswer = expectsAnswer;
    request->time = Clock::current().wallNow();
    request->success = std::move(success);
    request->failure = std::move(failure);
    std::weak_ptr<JVBLECharacteristic> weakWrite = write;
    // Upgrade data goes without response, like the device expects it.
    bool withResponse = command != JVBLESecureCommand::OtaData;
    request->write = [weakWrite, withResponse](const Bytes& sub, std::function<void(const std::optional<NSError>&)> done) {
        auto c = weakWrite.lock();
        if (!c) {
            done(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is gone"));
            return;
        }
        if (withResponse) {
            c->writeData(sub, std::move(done));
        } else {
            // With no write callback to wait for, done is called at once without an error, so the
            // writer can go straight on to the next subpackage.
            c->writeData(sub, nullptr);
            done(std::nullopt);
        }
    };
    return request;
}

void JVBLEWriteNotifyService::publishSecureCommand(std::uint16_t command, const Bytes& data, Success success,
    Failure failure, double timeout)
{
    // Moves the failure block out, so it can serve only once; each use below returns straight
    // after it.
    auto refuse = [&failure](const NSError& error) {
        JVBLERequest dead;
        dead.failure = std::move(failure);
        dead.fail(error);
    };
    if (!m_secure)
        return refuse(jvsdk_BLEErrorWithErrorCode(1501, "not a secure device"));
    if (isSendOTAData() && command != JVBLESecureCommand::OtaData)
        return refuse(jvsdk_BLEErrorWithErrorCode(1501, "the device is taking an upgrade"));
    auto p = peripheral();
    if (!p || !p->isConnected())
        return refuse(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    // Tested before sealing, so a refused command does not advance the session's counter.
    if (data.size() + JVBLESecureFrame::kOverhead + 33 > JVBLESubpackage::kMaxFrame)
        return refuse(jvsdk_BLEErrorWithErrorCode(1501, "the command is too long for the radio"));
    std::unique_lock order(m_sendOrder);
    // The blocks are copied, not moved, because refuse still needs failure when this returns null.
    auto request = makeSecureRequest(command, data, success, failure, true);
    if (!request) {
        // Released first, so that other senders are not held up while the refusal is delivered.
        order.unlock();
        return refuse(jvsdk_BLEErrorWithErrorCode(1501, "the device's key for this command is not there"));
    }
    request->timeout = timeout;
    {
        std::lock_guard guard(m_lock);
        m_open.push_back(request);
    }
    m_writer->addRequest(request);
}

// For frames that expect no answer: the request is not listed in m_open and has no blocks, so the
// result only tells whether it was queued. There is no test for a running upgrade here, unlike in
// publishSecureCommand.
bool JVBLEWriteNotifyService::sendSecureFrame(std::uint16_t command, const Bytes& data)
{
    if (!m_secure)
        return false;
    auto p = peripheral();
    if (!p || !p->isConnected())
        return false;
    std::lock_guard order(m_sendOrder);
    auto request = makeSecureRequest(command, data, nullptr, nullptr, false);
    if (!request)
        return false;
    m_writer->addRequest(request);
    return true;
}

namespace {

// The answer rules of the secure family: which answers succeed.
bool secureAnswerAccepted(std::uint16_t command, const Bytes& data)
{
    // A publish answer is judged by its last byte, so 01 00 passes and 00 01 fails; an upgrade
    // start by its first, so 00 01 passes. Codes not listed succeed whatever the answer holds,
    // even when it is empty, so their callers must read the data themselves.
    switch (command) {
    case JVBLESecureCommand::Pair:
        return data.size() == 1 && (data[0] == 0x00 || data[0] == 0x02);
    case JVBLESecureCommand::PublishDps:
        return !data.empty() && data.back() == 0x00;
    case JVBLESecureCommand::OtaStart:
        return !data.empty() && data[0] == 0x00;
    default:
        return true;
    }
}

} // namespace

// A report that does not decode, or that has no handler, is dropped without notice.
void JVBLEWriteNotifyService::reportDps(const Bytes& klv)
{
    auto dps = JVBLEKlv::decode(klv);
    ReportHandler handler;
    {
        std::lock_guard guard(m_lock);
        handler = m_report;
    }
    if (dps && handler)
        DispatchQueue::main()->async([handler, dps = *dps] { handler(dps); });
}

// Reports and device requests are picked out by code first, so they never settle an open request;
// every other code goes to settle. A frame the session refuses to open ends here.
void JVBLEWriteNotifyService::receiveSecure(const Bytes& frame)
{
    auto record = m_secure->open(frame);
    if (!record)
        return;
    switch (record->command) {
    case JVBLESecureCommand::ReportDps:
    case JVBLESecureCommand::ReportDpsWithTime: {
        Bytes klv = record->data;
        Value dpsTime;
        if (record->command == JVBLESecureCommand::ReportDpsWithTime) {
            if (klv.size() < 4)
                return;
            // Four bytes, highest first: 00 00 01 2C gives 300 seconds. The 64-bit Value keeps
            // times above 2147483647 positive. The bytes are then cut off, so that klv starts at
            // its first data point.
            std::uint32_t seconds = (std::uint32_t(klv[0]) << 24) | (std::uint32_t(klv[1]) << 16)
                | (std::uint32_t(klv[2]) << 8) | klv[3];
            dpsTime = Value(std::int64_t(seconds));
            klv.erase(klv.begin(), klv.begin() + 4);
        }
        auto dps = JVBLEKlv::decode(klv);
        if (!dps)
            return;
        ReportHandler plain;
        TimedReportHandler timed;
        {
            std::lock_guard guard(m_lock);
            plain = m_report;
            timed = m_timedReport;
        }
        // The timed handler takes both kinds of report and gets an empty Value when the report had
        // no time. The plain handler is used only without it, and then the time is lost.
        if (timed)
            DispatchQueue::main()->async([timed, dps = *dps, dpsTime] { timed(dps, dpsTime); });
        else if (plain)
            DispatchQueue::main()->async([plain, dps = *dps] { plain(dps); });
        return;
    }
    case JVBLESecureCommand::NetworkError:
    case JVBLESecureCommand::TimeRequestMillis:
    case JVBLESecureCommand::TimeRequestCalendar: {
        DeviceRequestHandler handler;
        {
            std::lock_guard guard(m_lock);
            handler = m_deviceRequest;
        }
        // The device hears its network-error report was taken.
        if (record->command == JVBLESecureCommand::NetworkError) {
            // Sent before the handler is looked at, so the report is acknowledged even when nobody
            // listens. The result is ignored: if the device has gone, no acknowledgement is
            // queued.
            sendSecureFrame(JVBLESecureCommand::NetworkError, { 0x00 });
            // A device not yet paired (a BLE+Wi-Fi one trying its network)
            // still tells whoever pairs it.
            if (!handler) {
                NSNotificationCenter::defaultCenter().postOnMain("kNotificationBLENotificationErrorNetworkReport", nullptr,
                    Value::dict({ { "error", Value(record->data) }, { "uuid", uuid() } }));
                return;
            }
        }
        // A time request that finds no handler is dropped, and the device gets no reply from here.
        if (handler)
            DispatchQueue::main()->async([handler, command = record->command, data = record->data] { handler(command, data); });
        return;
    }
    default:
        settle(record->command, record->data);
    }
}

// Ends the oldest open request with this code, as success or failure by secureAnswerAccepted. The
// request leaves m_open first, so a second answer with the same code goes to the next one waiting,
// and it is ended outside the lock because its hook runs on this thread.
void JVBLEWriteNotifyService::settle(std::uint16_t command, const Bytes& data)
{
    std::shared_ptr<JVBLERequest> matched;
    {
        std::lock_guard guard(m_lock);
        std::erase_if(m_open, [](const auto& r) { return r->isFinished(); });
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if ((*it)->secType == command) {
                matched = *it;
                m_open.erase(it);
                break;
            }
        }
    }
    if (!matched) {
        // An upgrade's verdict the device gives on its own (the older road
        // after its end packet): the registry learns how it ended.
        if (command == JVBLESecureCommand::OtaEnd)
            NSNotificationCenter::defaultCenter().postOnMain("kNotificationBLSecretEDeviceOTAStatus", nullptr,
                Value::dict({ { "uuid", uuid() }, { "status", data.size() == 2 && data[1] == 0x00 } }));
        return;
    }
    if (secureAnswerAccepted(command, data))
        matched->succeed(data);
    else
        matched->fail(jvsdk_BLEErrorWithErrorCode(1501, "the device refused"));
}
