#include "features/diagnostics/analytics/JVAPM.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

#include "features/diagnostics/analytics/JVAPMKinds.h"
#include "features/diagnostics/analytics/JVAPMLoad.h"
#include "features/diagnostics/analytics/JVAPMStore.h"
#include "foundation/log/JVLogRedaction.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"

JV_REGISTER_ABSTRACT_CLASS(JVAPMUnpackHandler);

namespace {

constexpr const char* kThreadName = "com.kalvor.smart.apm";

struct Signals {
    std::vector<JVAPM::Signal> didStart, willStop, didSend;
    std::vector<JVAPM::PlainSignal> becameActive, willResign;
};

struct CoreState {
    std::recursive_mutex lock;
    std::shared_ptr<DispatchQueue> thread;
    std::optional<std::string> session;
    std::shared_ptr<int> observer;
    // Appended to only before the APM starts (registration at load), then
    // read on the APM thread; a lock keeps a late registration safe too.
    std::mutex signalLock;
    Signals signals;
    JVAPMConfiguration configuration;
    JVAPMHook hook;
};

CoreState& core()
{
    static auto* state = new CoreState;
    return *state;
}

Signals signalsCopy()
{
    std::lock_guard lock(core().signalLock);
    return core().signals;
}

std::mt19937_64& randomEngine()
{
    thread_local std::mt19937_64 engine { std::random_device {}() };
    return engine;
}

// Whole milliseconds, rounded: a clock moved in many fractional steps reads
// a few microseconds below a whole second, which truncation would lose.
std::uint64_t wallMilliseconds()
{
    return static_cast<std::uint64_t>(std::llround(Clock::current().wallNow() * 1000.0));
}

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void runStart()
{
    Value info = Value::dict({ { "session_id", JVAPM::sessionID() } });
    for (const auto& s : signalsCopy().didStart)
        s(info);
}

void runStop()
{
    Value info = Value::dict({ { "session_id", JVAPM::sessionID() } });
    for (const auto& s : signalsCopy().willStop)
        s(info);
}

} // namespace

// --- identifiers ---

std::string jv_randomStringWithLength(std::size_t length)
{
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(kAlphabet[pick(randomEngine())]);
    return out;
}

std::string jv_apm_identifierWithStr(const std::string& base)
{
    auto seconds = static_cast<unsigned long>(wallMilliseconds() / 1000);
    std::string tail = std::to_string(seconds) + "-" + jv_randomStringWithLength(4);
    return base.empty() ? "eid-" + tail : "eid-" + base + "-" + tail;
}

std::string jv_apm_random_identifier() { return jv_apm_identifierWithStr({}); }

bool jv_apm_isBlankString(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// --- configuration ---

std::uint64_t JVAPMConfiguration::interval() const
{
    std::shared_lock lock(m_lock);
    return m_interval;
}

void JVAPMConfiguration::setInterval(std::uint64_t seconds)
{
    std::unique_lock lock(m_lock);
    m_interval = seconds;
}

std::vector<std::string> JVAPMConfiguration::events() const
{
    std::shared_lock lock(m_lock);
    return m_events;
}

void JVAPMConfiguration::setEvents(std::vector<std::string> rules)
{
    std::unique_lock lock(m_lock);
    m_requestFilters.clear();
    constexpr std::string_view kRequest = "request!:";
    for (const auto& rule : rules) {
        if (!rule.starts_with(kRequest))
            continue;
        std::string rest = rule.substr(kRequest.size());
        std::size_t from = 0;
        for (;;) {
            std::size_t comma = rest.find(',', from);
            m_requestFilters.push_back(rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        break;
    }
    m_events = std::move(rules);
}

std::vector<std::string> JVAPMConfiguration::requestFilters() const
{
    std::shared_lock lock(m_lock);
    return m_requestFilters;
}

void JVAPMConfiguration::setDataFilter(DataFilter filter, const std::string& event)
{
    if (jv_apm_isBlankString(event))
        return;
    std::unique_lock lock(m_lock);
    m_dataFilters[event] = std::move(filter);
}

JVAPMConfiguration::DataFilter JVAPMConfiguration::dataFilterForEvent(const std::string& event) const
{
    if (jv_apm_isBlankString(event))
        return {};
    std::shared_lock lock(m_lock);
    auto found = m_dataFilters.find(event);
    return found == m_dataFilters.end() ? DataFilter {} : found->second;
}

void JVAPMConfiguration::removeAllDataFilters()
{
    std::unique_lock lock(m_lock);
    m_dataFilters.clear();
}

bool JVAPMConfiguration::canEventBeHandled(const std::string& event) const
{
    std::shared_lock lock(m_lock);
    const std::string refused = "!" + event;
    for (const auto& rule : m_events) {
        if (rule == "!*")
            return false;
        if (rule == "*")
            return true;
        if (rule == refused)
            return false;
        if (rule.size() >= 2 && rule.ends_with(".*")) {
            std::string prefix = rule.substr(0, rule.size() - 1);
            if (refused.starts_with(prefix))
                return false;
            if (event.starts_with(prefix))
                return true;
        }
    }
    return true;
}

void JVAPMConfiguration::reset()
{
    std::unique_lock lock(m_lock);
    m_interval = 120;
    m_events.clear();
    m_requestFilters.clear();
    m_dataFilters.clear();
}

// --- hook ---

JVAPMHook::SessionID JVAPMHook::sessionID() const
{
    std::lock_guard lock(m_lock);
    return m_sessionID;
}

void JVAPMHook::setSessionID(SessionID block)
{
    std::lock_guard lock(m_lock);
    m_sessionID = std::move(block);
}

JVAPMHook::FillCommonInformation JVAPMHook::fillCommonInformation() const
{
    std::lock_guard lock(m_lock);
    return m_fill;
}

void JVAPMHook::setFillCommonInformation(FillCommonInformation block)
{
    std::lock_guard lock(m_lock);
    m_fill = std::move(block);
}

JVAPMHook::Upload JVAPMHook::upload() const
{
    std::lock_guard lock(m_lock);
    return m_upload;
}

void JVAPMHook::setUpload(Upload block)
{
    std::lock_guard lock(m_lock);
    m_upload = std::move(block);
}

void JVAPMHook::reset()
{
    std::lock_guard lock(m_lock);
    m_sessionID = {};
    m_fill = {};
    m_upload = {};
}

// --- core ---

void JVAPM::start()
{
    JVAPMLoad::ensure();
    auto& c = core();
    std::lock_guard lock(c.lock);
    if (c.thread)
        return;
    c.observer = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(c.observer, UIApplicationDidBecomeActiveNotification, [](const NSNotification&) {
        performOnAPMThread([] {
            cleanSessionID();
            (void)sessionID();
            for (const auto& s : signalsCopy().becameActive)
                s();
        });
    });
    center.addObserver(c.observer, UIApplicationWillResignActiveNotification, [](const NSNotification&) {
        performOnAPMThread([] {
            for (const auto& s : signalsCopy().willResign)
                s();
        });
    });
    // A clean exit closes the database, which folds its log in.
    center.addObserver(c.observer, UIApplicationWillTerminateNotification,
        [](const NSNotification&) { JVAPMStore::resetShared(); });
    c.thread = DispatchQueue::serial(kThreadName);
    c.thread->async(runStart);
}

void JVAPM::stop()
{
    auto& c = core();
    std::lock_guard lock(c.lock);
    if (!c.thread)
        return;
    c.observer.reset();
    c.thread->async(runStop);
    c.thread.reset();
}

bool JVAPM::isExcuting()
{
    std::lock_guard lock(core().lock);
    return core().thread != nullptr;
}

std::shared_ptr<DispatchQueue> JVAPM::APMThread()
{
    std::lock_guard lock(core().lock);
    return core().thread;
}

void JVAPM::performOnAPMThread(Task task)
{
    if (auto thread = APMThread())
        thread->async(std::move(task));
}

std::string JVAPM::sessionID()
{
    if (auto block = core().hook.sessionID())
        return block();
    std::lock_guard lock(core().lock);
    if (!core().session)
        core().session = std::to_string(static_cast<long>(wallMilliseconds() / 1000));
    return *core().session;
}

void JVAPM::cleanSessionID()
{
    std::lock_guard lock(core().lock);
    core().session.reset();
}

JVAPMConfiguration& JVAPM::configuration() { return core().configuration; }
JVAPMHook& JVAPM::hook() { return core().hook; }

std::uint64_t JVAPM::currentTimestamp()
{
    return wallMilliseconds();
}

void JVAPM::didStartSignal(Signal s)
{
    std::lock_guard lock(core().signalLock);
    core().signals.didStart.push_back(std::move(s));
}

void JVAPM::willStopSignal(Signal s)
{
    std::lock_guard lock(core().signalLock);
    core().signals.willStop.push_back(std::move(s));
}

void JVAPM::didSendSignal(Signal s)
{
    std::lock_guard lock(core().signalLock);
    core().signals.didSend.push_back(std::move(s));
}

void JVAPM::appDidBecomeActiveSignal(PlainSignal s)
{
    std::lock_guard lock(core().signalLock);
    core().signals.becameActive.push_back(std::move(s));
}

void JVAPM::appWillResignActiveSignal(PlainSignal s)
{
    std::lock_guard lock(core().signalLock);
    core().signals.willResign.push_back(std::move(s));
}

void JVAPM::sendEvent(const std::string& event, const Value& attributes) { sendEvent(event, "", attributes); }

void JVAPM::sendEvent(const std::string& event, const std::string& tag, const Value& attributes)
{
    sendEvent(event, tag, attributes, jv_apm_random_identifier());
}

void JVAPM::sendEvent(const std::string& event, const std::string& tag, const Value& attributes,
    const std::string& identifier)
{
    sendEvent(event, tag, attributes, Value(), identifier);
}

void JVAPM::sendEvent(const std::string& event, const std::string& tag, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    sendEvent(event, tag, attributes, infos, identifier, -1, nullptr);
}

void JVAPM::sendEvent(const std::string& event, const std::string& tag, const Value& attributes,
    const std::string& identifier, std::int64_t limit, std::shared_ptr<JVAPMUnpackHandler> handler)
{
    sendEvent(event + std::string(JVAPMKind::kCompress), tag, attributes, Value(), identifier, limit, std::move(handler));
}

void JVAPM::sendAutoTrackEvent(const std::string& event, const std::string& tag, const Value& attributes)
{
    sendAutoTrackEvent(event, tag, attributes, jv_apm_random_identifier());
}

void JVAPM::sendAutoTrackEvent(const std::string& event, const std::string& tag, const Value& attributes,
    const std::string& identifier)
{
    sendAutoTrackEvent(event, tag, attributes, Value(), identifier);
}

void JVAPM::sendAutoTrackEvent(const std::string& event, const std::string& tag, const Value& attributes,
    const Value& infos, const std::string& identifier)
{
    sendEvent(event + std::string(JVAPMKind::kAutoTrack), tag, attributes, infos, identifier);
}

void JVAPM::beginEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier)
{
    sendEvent(event + std::string(JVAPMKind::kStart), "", attributes, infos, identifier);
}

void JVAPM::trackEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier)
{
    sendEvent(event + std::string(JVAPMKind::kTrack), "", attributes, infos, identifier);
}

void JVAPM::endEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier)
{
    sendEvent(event + std::string(JVAPMKind::kFinish), "", attributes, infos, identifier);
}

bool JVAPM::canEventBeHandled(const std::string& event) { return core().configuration.canEventBeHandled(event); }

void JVAPM::sendEvent(const std::string& event, const std::string& tag, const Value& attributes, const Value& infos,
    const std::string& identifier, std::int64_t limit, std::shared_ptr<JVAPMUnpackHandler> handler)
{
    if (jv_apm_isBlankString(event) || jv_apm_isBlankString(identifier))
        return;
    std::shared_ptr<DispatchQueue> thread;
    {
        std::lock_guard lock(core().lock);
        if (!core().thread || !canEventBeHandled(event))
            return;
        thread = core().thread;
    }
    Value record = Value::dict();
    record.set("sessionID", sessionID());
    record.set("event", event);
    record.set("eventTag", tag);
    record.set("eventID", identifier);
    record.set("timestamp", static_cast<long long>(currentTimestamp()));
    if (auto fill = core().hook.fillCommonInformation())
        fill(record);

    // What callers hand in may carry a session id or a key; it never
    // reaches the store.
    Value safe = attributes.isDictionary() ? JVLogRedaction::redacted(attributes) : Value::dict();
    bool timed = JVAPMKind::has(event, JVAPMKind::kStart) || JVAPMKind::has(event, JVAPMKind::kTrack)
        || JVAPMKind::has(event, JVAPMKind::kFinish);
    if (timed) {
        if (infos.isDictionary())
            safe.set("data", JVLogRedaction::redacted(infos));
        record.set("attributes", safe);
    } else if (JVAPMKind::has(event, JVAPMKind::kCompress)) {
        Value batched = Value::dict({ { "data", safe }, { "dataList", Value::array({ safe }) } });
        if (limit >= 0) {
            Value params = Value::dict({ { "limit", static_cast<long long>(limit == 0 ? 30 : limit) } });
            if (handler)
                params.set("handler", Value(std::static_pointer_cast<NSObject>(handler)));
            batched.set("dataParams", params);
        }
        record.set("attributes", batched);
    } else {
        record.set("attributes", safe);
    }
    thread->async([record = std::move(record)] {
        for (const auto& s : signalsCopy().didSend)
            s(record);
    });
}

void JVAPM::waitUntilIdle()
{
    if (auto thread = APMThread())
        thread->sync([] {});
}

void JVAPM::resetForTesting()
{
    std::shared_ptr<DispatchQueue> old = APMThread();
    stop();
    if (old)
        old->sync([] {});
    cleanSessionID();
    core().configuration.reset();
    core().hook.reset();
}
