/*
 * Runs the network check of one device as a chain of timed steps: connection, signal, then
 * network, ending in result cards, facts and a verdict. startDetecting gets the signal threshold
 * and enters the chain; go announces a step and, after a delay, act does its work and picks the
 * next one. Every reset raises m_run, and the delayed and cloud callbacks that drive the chain
 * compare it, so answers to an abandoned run are dropped. The signal itself comes through the
 * device delegate, apart from the query's success callback. The object must be owned by a
 * shared_ptr, since callbacks hold it weakly and it hands itself out as delegate.
 */
#include "features/devicedetail/network/JXDeviceDetailNetworkServiceModel.h"

#include <charconv>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Reachability.h"
#include "features/devicedetail/model/JVDeviceInfoService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JXDeviceDetailNetworkServiceModel::JXDeviceDetailNetworkServiceModel() = default;

JXDeviceDetailNetworkServiceModel::~JXDeviceDetailNetworkServiceModel() = default;

void JXDeviceDetailNetworkServiceModel::setDeviceId(const std::string& devId)
{
    m_devId = devId;
    m_device = JarvoSmartDevice::deviceWithDeviceId(devId);
}

// The order of the tests matters: an unreachable device outranks a missing answer, and the signal
// counts only after both. With a threshold of -70, "-60" is Good and "-80" is Weak; a signal equal
// to the threshold is Good.
JXDeviceDetailNetworkServiceModel::Verdict JXDeviceDetailNetworkServiceModel::verdict(bool unreachable, bool answered,
    const std::string& signal, std::int64_t threshold)
{
    if (unreachable)
        return Verdict::Unreachable;
    if (!answered)
        return Verdict::Silent;
    long long value = 0;
    // Reads the leading number and ignores what follows it, so "-60 x" gives -60. Text with no
    // number at its start, or one too large, counts as 0.
    auto [end, ec] = std::from_chars(signal.data(), signal.data() + signal.size(), value);
    if (ec != std::errc())
        value = 0;
    return value >= threshold ? Verdict::Good : Verdict::Weak;
}

// Before a start and after a reset this is Detecting too, because only the Finished target opens
// the verdict.
JXDeviceDetailNetworkServiceModel::Verdict JXDeviceDetailNetworkServiceModel::stateForHeader() const
{
    if (m_target != Finished)
        return Verdict::Detecting;
    return verdict(m_unreachable, m_answered, m_signal, m_threshold);
}

// Derives each row's state from m_target alone: with the second step running the states are 1, 2,
// 0. Outside the three steps the list is empty.
std::vector<JXDeviceDetailNetworkServiceModel::Step> JXDeviceDetailNetworkServiceModel::steps() const
{
    std::vector<Step> out;
    if (m_target < Connection || m_target > Network)
        return out;
    const char* keys[] = { "jv_device_network_detect_pre_1", "jv_device_network_detect_pre_2", "jv_device_network_detect_pre_3" };
    for (std::uint64_t i = 0; i < 3; ++i) {
        std::uint64_t state = i + 1;
        out.push_back({ keys[i], state == m_target ? 2 : m_target > state ? 1 : 0 });
    }
    return out;
}

void JXDeviceDetailNetworkServiceModel::changed()
{
    if (m_changed)
        m_changed();
}

// Makes callbacks of the earlier run stale and clears its results. m_signal keeps its old value,
// which does no harm as it is read only when m_answered is set. Listeners are not told; the next
// go does that.
void JXDeviceDetailNetworkServiceModel::reset()
{
    ++m_run;
    m_facts.clear();
    m_cards.clear();
    m_target = None;
    m_waitingSignal = false;
    m_answered = false;
    m_unreachable = false;
}

void JXDeviceDetailNetworkServiceModel::startDetecting()
{
    if (!m_request)
        m_request = std::make_shared<JVDeviceInfoService>();
    std::weak_ptr<JXDeviceDetailNetworkServiceModel> weak = weak_from_this();
    auto threshold = [weak](std::int64_t value) {
        if (auto self = weak.lock()) {
            self->m_threshold = value;
            self->m_rssiReady = true;
        }
    };
    // With a threshold from an earlier start the check begins at once and the request merely
    // refreshes the value for the verdict. This path may also restart a check that is under way,
    // as reset strands the old run.
    if (m_rssiReady) {
        reset();
        go(Connection);
        m_request->getRsidThresholdWithDevId(m_devId,
            [threshold](const Value& r) { threshold(r["value"].intValue()); },
            [threshold](const NSError&) { threshold(kDefaultThreshold); });
        return;
    }
    // The first start has to wait for the threshold; a second call in that time must not begin
    // another run.
    if (m_inProgress)
        return;
    m_inProgress = true;
    reset();
    const std::uint64_t run = m_run;
    auto thenStart = [weak, threshold, run](std::int64_t value) {
        // The threshold is stored even when the run is stale, since it does not belong to a run;
        // only the step into Connection is guarded.
        threshold(value);
        if (auto self = weak.lock(); self && self->m_run == run)
            self->go(Connection);
    };
    m_request->getRsidThresholdWithDevId(m_devId,
        [thenStart](const Value& r) { thenStart(r["value"].intValue()); },
        [thenStart](const NSError&) { thenStart(kDefaultThreshold); });
}

// Finished is entered without delay and lets finish report the change. Any other step is reported
// first, so its row shows as running, and acts after kStepDelay if the run and the target are
// still the same.
void JXDeviceDetailNetworkServiceModel::go(std::uint64_t target)
{
    if (target == Finished) {
        m_inProgress = false;
        m_target = Finished;
        finish();
        return;
    }
    m_target = target;
    changed();
    std::weak_ptr<JXDeviceDetailNetworkServiceModel> weak = weak_from_this();
    const std::uint64_t run = m_run;
    DispatchQueue::main()->after(kStepDelay, [weak, run, target] {
        auto self = weak.lock();
        if (self && self->m_run == run && self->m_target == target)
            self->act(target);
    });
}

// Adds the result card for a kind. Every kind but 0 also sets m_unreachable, which decides the
// verdict and makes finish skip the hardware query.
void JXDeviceDetailNetworkServiceModel::card(int kind)
{
    switch (kind) {
    case 0:
        m_cards.push_back({ "jv_dndr_network_normal", "", true, 0 });
        break;
    case 1:
        m_cards.push_back({ "jv_dndr_network_error", "jv_dndr_network_error_suggest", false, 1 });
        m_unreachable = true;
        break;
    default:
        m_cards.push_back({ "jv_dndr_network_not_around_device", "jv_dndr_network_not_around_device_suggest", false, 3 });
        m_unreachable = true;
        break;
    }
}

void JXDeviceDetailNetworkServiceModel::act(std::uint64_t target)
{
    auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
    switch (target) {
    case Connection:
        // The signal query travels over the device's link to the cloud as
        // well as over the LAN: either one is a connection.
        if (record && (record->isLocalOnline() || record->isOnline())) {
            go(Signal);
        } else {
            auto reach = Reachability::reachabilityForInternetConnection();
            // No connection to the device: kind 3 if the phone itself has internet, 1 if it has
            // not or if that can't be told.
            card(reach && reach->isReachable() ? 3 : 1);
            go(Finished);
        }
        break;
    case Signal: {
        m_waitingSignal = false;
        if (!m_device)
            m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
        // Without a device object the signal can't be asked for; the check goes on and m_answered
        // stays false.
        if (!m_device) {
            go(Network);
            break;
        }
        m_device->setDelegate(shared_from_this());
        std::weak_ptr<JXDeviceDetailNetworkServiceModel> weak = weak_from_this();
        const std::uint64_t run = m_run;
        // Set before the query, so an answer delivered during the call itself is accepted.
        m_waitingSignal = true;
        m_device->getWifiSignalStrengthWithSuccess(
            [weak, run] {
                // Success leaves m_waitingSignal set, because the value may still arrive while the
                // Network step waits out its delay. The failure path closes that window at once.
                if (auto self = weak.lock(); self && self->m_run == run && self->m_target == Signal)
                    self->go(Network);
            },
            [weak, run] (const NSError&) {
                auto self = weak.lock();
                if (!self || self->m_run != run || self->m_target != Signal)
                    return;
                self->m_waitingSignal = false;
                self->go(Network);
            });
        break;
    }
    case Network:
        // This step is reached only after the connection test passed, so its card is the normal
        // one, even if no signal came.
        card(0);
        go(Finished);
        break;
    default:
        break;
    }
}

// Takes the first non-empty signal while one is awaited and ignores later or unasked ones. It does
// not move the chain on; the query's callbacks do that.
void JXDeviceDetailNetworkServiceModel::device_signal(JarvoSmartDevice&, const std::string& signal)
{
    if (!m_waitingSignal || signal.empty())
        return;
    m_signal = signal;
    m_answered = true;
    m_waitingSignal = false;
}

void JXDeviceDetailNetworkServiceModel::finish()
{
    // A signal arriving from here on is ignored, so the verdict can't change after the check has
    // ended.
    m_waitingSignal = false;
    // An unreachable device gets no facts, and listeners are told at once. Otherwise they are told
    // only when the hardware query has answered or failed.
    if (m_unreachable) {
        changed();
        return;
    }
    std::weak_ptr<JXDeviceDetailNetworkServiceModel> weak = weak_from_this();
    const std::uint64_t run = m_run;
    m_request->deviceHardwareInfoWithDevId(m_devId,
        [weak, run](const Value& answer) {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            std::string mac = answer["mac"].stringValue();
            // The address may sit at the top level or under extProperties; the nested one is used
            // only when the first is empty.
            if (mac.empty())
                mac = answer["extProperties"]["mac"].stringValue();
            self->m_cachedMac = mac;
            self->m_facts.clear();
            auto add = [&](const char* key, const std::string& value) {
                if (!value.empty())
                    self->m_facts.push_back({ key, value });
            };
            // An unanswered signal is passed as an empty string, which add drops, so a value left
            // from an earlier run is not listed.
            add("jv_wifi_strength", self->m_answered ? self->m_signal : "");
            add("jv_ip_addr", answer["ip"].stringValue());
            add("jv_mac_addr", mac);
            self->changed();
        },
        [weak, run](const NSError& e) {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(self->m_devId);
            self->m_facts.clear();
            auto add = [&](const char* key, const std::string& value) {
                if (!value.empty())
                    self->m_facts.push_back({ key, value });
            };
            add("jv_wifi_strength", self->m_answered ? self->m_signal : "");
            // When the query fails, the IP address comes from the home cache, and its row is left
            // out if the device is not there.
            add("jv_ip_addr", record ? record->ip() : "");
            add("jv_mac_addr", self->m_cachedMac.empty() ? e.message() : self->m_cachedMac);
            self->changed();
        });
}
