/*
 * Runs automatic discovery through the shared kit and turns each device it finds into one search
 * entry for the delegate. Chosen entries are split, the bindable ones are bound into the current
 * home, and every entry gets its status before the results are reported. The kit is a singleton
 * with one delegate, so the service installs itself before a start and checks that it is still
 * installed before a stop. The reporting, token and request helpers also serve derived services.
 */
#include "sdk/activator/search/JVASActivatorAutoService.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVASActivatorAutoService);

namespace {
constexpr const char* kSearchLogModule = "JVActivatorModule";
}

void JVASActivatorAutoService::startSearchDevice()
{
    // Derived services inherit this method with a type of their own; the test keeps them from
    // starting automatic discovery.
    if (m_activatorType != JVASActivatorAuto)
        return;
    beginZeroConfig(JarvoSmartAutoActivator::autoActiveSupportedDeviceListWithHomeId(currentHomeId()));
}

void JVASActivatorAutoService::beginZeroConfig(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& helpers)
{
    if (m_activatorType != JVASActivatorAuto || helpers.empty())
        return;
    std::vector<std::string> ids;
    for (const auto& helper : helpers)
        if (helper)
            ids.push_back(helper->devId());
    auto kit = JarvoSmartAutoActivator::sharedInstance();
    // Set before the start, so the run's first report already has a receiver.
    kit->setDelegate(std::dynamic_pointer_cast<JarvoSmartAutoActivatorDelegate>(shared_from_this()));
    JVLOG(0, kSearchLogModule, "automatic discovery through %zu devices", ids.size());
    auto weak = weakFromThis<JVASActivatorAutoService>();
    // Holds the service weakly: a kit answer neither keeps it alive nor reaches it once it is
    // gone.
    auto failed = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->showError(error);
    };
    // A configured token is used as it is; otherwise the run starts only when the token for the
    // current home has come.
    if (!m_config.token.empty()) {
        kit->startDiscoverWithDevIds(ids, m_config.token, kDiscoverySeconds, [] {}, failed);
    } else {
        // The kit asks the cloud for a token of its own.
        std::int64_t homeId = currentHomeId();
        kit->getTokenWithHomeId(homeId,
            [weak, ids, failed](const std::string& token) {
                if (auto self = weak.lock())
                    JarvoSmartAutoActivator::sharedInstance()->startDiscoverWithDevIds(ids, token, kDiscoverySeconds,
                        [] {}, failed);
            },
            failed);
    }
}

void JVASActivatorAutoService::autoActivator_didReceiveAutoConfigDevice_error(JarvoSmartAutoActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    foundRecord(device, error, true);
}

void JVASActivatorAutoService::foundRecord(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::optional<NSError>& error, bool skipMeshNodes)
{
    // A report without a device ends here together with its error; nothing is sent to the
    // delegate.
    if (!device || device->devId().empty())
        return;
    // Checked before the id is remembered, so a device skipped here can still be reported by a
    // later call that does not skip.
    if (skipMeshNodes && device->deviceType() == 6)
        return;
    // Ids are never removed from the set, so one service object reports a device once, even if it
    // is found again with another error.
    if (!rememberDevice(device->devId()))
        return;
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindWifi;
    entry->deviceModel = device;
    entry->activatorType = m_activatorType;
    entry->error = error;
    entry->name = device->name();
    entry->iconUrl = device->iconUrl();
    reportFound(entry);
}

bool JVASActivatorAutoService::rememberDevice(const std::string& devId)
{
    // The lock covers the insert alone. Reporting under it could deadlock if the delegate led back
    // here, as the mutex is not recursive.
    std::lock_guard guard(m_lock);
    return m_deviceArray.insert(devId).second;
}

void JVASActivatorAutoService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (m_activatorType != JVASActivatorAuto || entries.empty())
        return;
    // With A clean, B refused and C carrying another error, only A is bound. If the bind succeeds,
    // A ends as added while B and C end as failed.
    auto split = JVSearchBindSplit::of(entries, true);
    // Without an id to bind the cloud call is left out, but the entries still get their status and
    // are reported.
    if (split.bindIds.empty()) {
        activateResult(entries, std::nullopt);
        return;
    }
    auto weak = weakFromThis<JVASActivatorAutoService>();
    JarvoSmartAutoActivator::sharedInstance()->bindDeviceWithHomeId(currentHomeId(), split.bindIds,
        [weak, entries] {
            if (auto self = weak.lock())
                self->activateResult(entries, std::nullopt);
        },
        [weak, entries](const NSError& error) {
            if (auto self = weak.lock())
                self->activateResult(entries, error);
        });
}

void JVASActivatorAutoService::activateResult(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    // The statuses must be set first, since on the main thread the report runs the delegate at
    // once.
    JVSearchMarkResults(entries, error);
    reportResults(entries, error);
}

void JVASActivatorAutoService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool)
{
    if (!(mask & JVASActivatorAuto))
        return;
    JVLOG(0, kSearchLogModule, "automatic discovery stops");
    auto kit = JarvoSmartAutoActivator::sharedInstance();
    // Only a run this service started is ours to end.
    if (kit->delegate().get() != static_cast<JarvoSmartAutoActivatorDelegate*>(this))
        return;
    // The delegate is removed before the stop, so nothing the kit reports while stopping comes
    // back to this service.
    kit->setDelegate({});
    kit->stopDiscover();
}

Value JVASActivatorAutoService::resetPostData(const JVActivatorDeviceModels& entries)
{
    // A list with a linear search keeps the first-seen order. Tokens T1, T2, T1 on devices a, b, c
    // give tokens T1, T2 and ids a, b, c; an entry without a token adds just its id.
    std::vector<std::string> tokens;
    Value tokenList = Value::array();
    Value devIds = Value::array();
    for (const auto& entry : entries) {
        if (!entry || !entry->deviceModel)
            continue;
        std::string token = entry->deviceModel->originJson()["token"].stringValue();
        if (!token.empty() && std::find(tokens.begin(), tokens.end(), token) == tokens.end()) {
            tokens.push_back(token);
            tokenList.append(token);
        }
        if (!entry->deviceModel->devId().empty())
            devIds.append(entry->deviceModel->devId());
    }
    return Value::dict({ { "tokens", tokenList }, { "devIds", devIds } });
}

void JVASActivatorAutoService::resetUnbindDevices(const JVActivatorDeviceModels& entries)
{
    if (entries.empty())
        return;
    // The answer changes nothing on screen: the devices were never shown as added.
    request()->requestWithApiName(kResetApi, resetPostData(entries), "2.0", [](const Value&) {},
        [](const NSError& error) { JVLOG(1, kSearchLogModule, "reset failed: %s", error.description().c_str()); });
}

void JVASActivatorAutoService::getTokenSuccess(std::function<void(const std::string&)> success,
    std::function<void(const NSError&)> failure)
{
    JarvoSmartAutoActivator::sharedInstance()->getTokenWithHomeId(currentHomeId(), std::move(success),
        std::move(failure));
}

void JVASActivatorAutoService::reportFound(const JVActivatorDeviceModelPtr& entry)
{
    // Queued even when already on the main thread, so the delegate never runs inside the kit's
    // callback. The service is not captured, so the entry is delivered even if the service has
    // gone.
    DispatchQueue::main()->async([weak = m_delegate, entry] {
        if (auto delegate = weak.lock(); delegate && delegate->respondsTo(JVSearchActivatorOp::DeviceUpdate))
            delegate->deviceUpdate(entry);
    });
}

void JVASActivatorAutoService::reportResults(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    // The delegate receives the service as an argument, so the block locks it for the length of
    // the call and drops the report if it is gone.
    auto run = [weak = m_delegate, self = weakFromThis<JVASActivatorAutoService>(), entries, error] {
        auto delegate = weak.lock();
        auto service = self.lock();
        if (delegate && service && delegate->respondsTo(JVSearchActivatorOp::DidReceiveDevices))
            delegate->searchActivator_didReceiveDevices_error(service.get(), entries, error);
    };
    // On the main thread the delegate runs before this method returns, so callers must finish
    // their own state changes first.
    if (DispatchQueue::isMainThread())
        run();
    else
        DispatchQueue::main()->async(run);
}

void JVASActivatorAutoService::reportAction(std::uint64_t action, const JVActivatorDeviceModels& entries)
{
    auto run = [weak = m_delegate, action, entries] {
        if (auto delegate = weak.lock(); delegate && delegate->respondsTo(JVSearchActivatorOp::ActionDeviceModels))
            delegate->activatorAction_deviceModels(action, entries);
    };
    if (DispatchQueue::isMainThread())
        run();
    else
        DispatchQueue::main()->async(run);
}

void JVASActivatorAutoService::failEntries(const JVActivatorDeviceModels& entries, const NSError& error)
{
    // Sets the status only; a caller that wants the error kept in the entry must store it there
    // itself.
    for (const auto& entry : entries)
        if (entry)
            entry->deviceStatus = JVActivatorStatusFailed;
    reportResults(entries, error);
}

std::shared_ptr<JarvoSmartRequest> JVASActivatorAutoService::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

const std::shared_ptr<JVActivitorDeviceInfoViewModel>& JVASActivatorAutoService::infoViewModel()
{
    if (!m_infoViewModel)
        m_infoViewModel = std::make_shared<JVActivitorDeviceInfoViewModel>();
    return m_infoViewModel;
}

std::int64_t JVASActivatorAutoService::currentHomeId() const
{
    // Read anew on each call, so a bind goes to the home that is current then, not to the one the
    // search began in.
    return JVSearchActivatorEnvironment::current().currentHomeId();
}

void JVASActivatorAutoService::showError(const NSError& error) const
{
    JVSearchActivatorEnvironment::current().showError(error);
}

JVSearchBindSplit JVSearchBindSplit::of(const JVActivatorDeviceModels& entries, bool skipOtherErrors)
{
    JVSearchBindSplit split;
    for (const auto& entry : entries) {
        if (!entry || !entry->deviceModel)
            continue;
        // Tested before the other errors, so a refused entry is listed in refused even when
        // entries with errors are skipped.
        if (entry->isRefused()) {
            split.refused.push_back(entry);
            continue;
        }
        // Without skipOtherErrors an entry that carries an error is still bound.
        if (entry->error && skipOtherErrors)
            continue;
        if (!entry->deviceModel->devId().empty())
            split.bindIds.push_back(entry->deviceModel->devId());
    }
    return split;
}

void JVSearchMarkResults(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    for (const auto& entry : entries) {
        if (!entry)
            continue;
        if (entry->isRefused())
            entry->deviceStatus = JVActivatorStatusFailed;
        else
            entry->deviceStatus = error || entry->error ? JVActivatorStatusFailed : JVActivatorStatusAdded;
    }
}
