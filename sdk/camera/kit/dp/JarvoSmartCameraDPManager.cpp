#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

Value schemaOf(const std::shared_ptr<JarvoSmartDevice>& device)
{
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return Value();
    Value schema = Value::fromJSON(model->schema()).value_or(Value());
    return schema.isArray() ? schema : Value();
}

} // namespace

std::shared_ptr<JarvoSmartCameraDPManager> JarvoSmartCameraDPManager::initWithDeviceId(const std::string& devId)
{
    std::shared_ptr<JarvoSmartCameraDPManager> manager(new JarvoSmartCameraDPManager(devId));
    if (manager->m_device)
        manager->m_device->setDelegate(manager);
    return manager;
}

std::shared_ptr<JarvoSmartCameraDPManager> JarvoSmartCameraDPManager::initWithDevice(
    const std::shared_ptr<JarvoSmartDevice>& device)
{
    return initWithDeviceId(device ? device->devId() : std::string());
}

JarvoSmartCameraDPManager::JarvoSmartCameraDPManager(std::string devId)
    : m_devId(std::move(devId))
    , m_device(JarvoSmartDevice::deviceWithDeviceId(m_devId))
{
}

JarvoSmartCameraDPManager::~JarvoSmartCameraDPManager()
{
    for (auto& [dp, list] : m_requestContainer)
        for (auto& r : list) {
            if (r.timer)
                r.timer->invalidate();
            failLater(r.failure, NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain, JarvoSmartCameraDPErrorAbandoned,
                                     jv_localized("ipc_errmsg_dp_abandoned")));
        }
}

double JarvoSmartCameraDPManager::timeOutFor(const std::string& dp)
{
    if (dp == "132")
        return 35;
    // A long bound rather than none: a report that never comes still ends the request.
    if (dp == "117")
        return 120;
    return 10;
}

void JarvoSmartCameraDPManager::failLater(Failure failure, NSError error)
{
    if (failure)
        DispatchQueue::main()->async([failure, error] { failure(error); });
}

void JarvoSmartCameraDPManager::addObserver(const std::shared_ptr<JarvoSmartCameraDPObserver>& observer)
{
    if (!observer)
        return;
    for (const auto& w : m_observers)
        if (w.lock() == observer)
            return;
    m_observers.push_back(observer);
}

void JarvoSmartCameraDPManager::removeObserver(const std::shared_ptr<JarvoSmartCameraDPObserver>& observer)
{
    auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const auto& w) { return w.lock() == observer; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

std::vector<std::shared_ptr<JarvoSmartCameraDPObserver>> JarvoSmartCameraDPManager::observers() const
{
    std::vector<std::shared_ptr<JarvoSmartCameraDPObserver>> live;
    for (const auto& w : m_observers)
        if (auto o = w.lock())
            live.push_back(std::move(o));
    return live;
}

bool JarvoSmartCameraDPManager::isSupportDP(const std::string& dp) const
{
    return !valueForDP(dp).isNil();
}

Value JarvoSmartCameraDPManager::valueForDP(const std::string& dp) const
{
    auto model = m_device ? m_device->deviceModel() : nullptr;
    return model && !dp.empty() ? model->dps()[dp] : Value();
}

std::size_t JarvoSmartCameraDPManager::pendingCount() const
{
    std::size_t n = 0;
    for (const auto& [dp, list] : m_requestContainer)
        n += list.size();
    return n;
}

std::uint64_t JarvoSmartCameraDPManager::addRequestWithType_success_failure(const std::string& dp, Success success,
    Failure failure, std::optional<double> waitSeconds)
{
    std::uint64_t id = m_nextId++;
    std::weak_ptr<JarvoSmartCameraDPManager> weak = weak_from_this();
    auto timer = NSTimer::scheduledTimer(waitSeconds.value_or(timeOutFor(dp)), false, [weak, dp, id] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto request = self->getRequestByType_removeObject(dp, id))
            failLater(request->failure, NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain,
                                            JarvoSmartCameraDPErrorTimeout, jv_localized("ipc_dp_save_fail")));
    });
    m_requestContainer[dp].push_back(JarvoSmartCameraDPRequest { id, std::move(success), std::move(failure), timer });
    return id;
}

std::optional<JarvoSmartCameraDPManager::JarvoSmartCameraDPRequest>
JarvoSmartCameraDPManager::getRequestByType_removeObject(const std::string& dp, std::optional<std::uint64_t> id)
{
    auto found = m_requestContainer.find(dp);
    if (found == m_requestContainer.end() || found->second.empty())
        return std::nullopt;
    auto& list = found->second;
    auto it = id ? std::find_if(list.begin(), list.end(), [&](const JarvoSmartCameraDPRequest& r) { return r.id == *id; })
                  : list.begin();
    if (it == list.end())
        return std::nullopt;
    JarvoSmartCameraDPRequest request = std::move(*it);
    list.erase(it);
    if (list.empty())
        m_requestContainer.erase(found);
    if (request.timer)
        request.timer->invalidate();
    return request;
}

void JarvoSmartCameraDPManager::setValue_forDP(const Value& value, const std::string& dp, Success success,
    Failure failure)
{
    send(value, dp, std::nullopt, std::move(success), std::move(failure));
}

void JarvoSmartCameraDPManager::send(const Value& value, const std::string& dp, std::optional<double> waitSeconds,
    Success success, Failure failure)
{
    if (!m_device || dp.empty()) {
        failLater(std::move(failure), NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain, JarvoSmartCameraDPErrorNoDevice,
                                          jv_localized("ipc_errmsg_dp_no_device")));
        return;
    }
    // Queued before the publish: a report may overtake the publish's own answer.
    std::uint64_t id = addRequestWithType_success_failure(dp, std::move(success), std::move(failure), waitSeconds);
    Value dps = Value::dict({});
    dps.set(dp, value.isNil() ? Value::null() : value);
    std::weak_ptr<JarvoSmartCameraDPManager> weak = weak_from_this();
    m_device->publishDps(dps, [] {}, [weak, dp, id](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto request = self->getRequestByType_removeObject(dp, id))
            failLater(request->failure, error);
    });
}

void JarvoSmartCameraDPManager::valueForDP(const std::string& dp, Success success, Failure failure)
{
    setValue_forDP(Value::null(), dp, std::move(success), std::move(failure));
}

void JarvoSmartCameraDPManager::removeAllRequest()
{
    auto all = std::exchange(m_requestContainer, {});
    for (auto& [dp, list] : all)
        for (auto& r : list) {
            if (r.timer)
                r.timer->invalidate();
            failLater(r.failure, NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain, JarvoSmartCameraDPErrorAbandoned,
                                     jv_localized("ipc_errmsg_dp_abandoned")));
        }
}

void JarvoSmartCameraDPManager::device_dpsUpdate(JarvoSmartDevice&, const Value& dps)
{
    if (dps.isDictionary())
        for (const auto& [dp, value] : dps.dictionaryValue())
            if (auto request = getRequestByType_removeObject(dp)) {
                auto success = request->success;
                Value reported = value;
                DispatchQueue::main()->async([success, reported] {
                    if (success)
                        success(reported);
                });
            }
    auto observers = m_observers;
    for (const auto& w : observers)
        if (auto o = w.lock())
            o->cameraDPDidUpdate(*this, dps);
    std::erase_if(m_observers, [](const auto& w) { return w.expired(); });
}

std::optional<std::string> JarvoSmartCameraDPManager::convertDPCodeToDPIDwithDPCode_withDevice(const std::string& code,
    const std::shared_ptr<JarvoSmartDevice>& device)
{
    const Value schema = schemaOf(device);
    for (const auto& element : schema.arrayValue())
        if (element["code"].stringValue() == code && !code.empty())
            return element["id"].stringValue();
    return std::nullopt;
}

std::optional<std::string> JarvoSmartCameraDPManager::convertDPIDToDPCodewithDPID_withDevice(const std::string& dp,
    const std::shared_ptr<JarvoSmartDevice>& device)
{
    const Value schema = schemaOf(device);
    for (const auto& element : schema.arrayValue())
        if (element["id"].stringValue() == dp && !dp.empty())
            return element["code"].stringValue();
    return std::nullopt;
}

bool JarvoSmartCameraDPManager::isSupportDPCode(const std::string& code) const
{
    auto dp = convertDPCodeToDPIDwithDPCode_withDevice(code, m_device);
    return dp && isSupportDP(*dp);
}

Value JarvoSmartCameraDPManager::valueForDPCode(const std::string& code) const
{
    auto dp = convertDPCodeToDPIDwithDPCode_withDevice(code, m_device);
    return dp ? valueForDP(*dp) : Value();
}

void JarvoSmartCameraDPManager::valueForDPCode(const std::string& code, Success success, Failure failure)
{
    setValue_forDPCode(Value::null(), code, std::move(success), std::move(failure));
}

void JarvoSmartCameraDPManager::valueForDPCode(const std::string& code, double waitSeconds, Success success,
    Failure failure)
{
    auto dp = convertDPCodeToDPIDwithDPCode_withDevice(code, m_device);
    if (!dp) {
        failLater(std::move(failure), NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain,
                                          JarvoSmartCameraDPErrorNoSuchCode, jv_localized("ipc_errmsg_dp_no_point")));
        return;
    }
    send(Value::null(), *dp, waitSeconds, std::move(success), std::move(failure));
}

void JarvoSmartCameraDPManager::setValue_forDPCode(const Value& value, const std::string& code, Success success,
    Failure failure)
{
    auto dp = convertDPCodeToDPIDwithDPCode_withDevice(code, m_device);
    if (!dp) {
        failLater(std::move(failure), NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain,
                                          JarvoSmartCameraDPErrorNoSuchCode, jv_localized("ipc_errmsg_dp_no_point")));
        return;
    }
    setValue_forDP(value, *dp, std::move(success), std::move(failure));
}
