#pragma once
// JVAPM: the analytics core. Every event of the app passes through it: the
// record is built on the caller's thread (session id, name with the suffix
// of its kind, tag, identifier, time, the hook's common infos, attributes)
// and delivered in submission order to the listeners of didSendSignal on
// the APM thread, a serial queue of its own. Events given while the APM is
// not running (before the launch task, after stop) are dropped.
//
//   JVAPM::didSendSignal([](const Value& record) { ... });   // at load
//   JVAPM::start();
//   JVAPM::sendEvent("Event", "tap", Value::dict({ { "k", 1 } }));
//
// Five signal lists let the other APM pieces plug in; callbacks run on the
// APM thread in registration order and are never removed. The filter rules
// of the configuration ("!*", "*", "!name", "prefix.*", "!prefix.*") decide
// which event names pass; data filters decide whether a finished timed
// event is kept.
//
// Attributes reach the record redacted: values under secret names and
// key-shaped texts never enter the store or an upload.
//
// Thread-safety: every call is safe from any thread. One lock guards the
// APM thread and the cached session id; the configuration has its own
// reader-writer lock and the hook its own lock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

// The handler of a batched event: (count, list of items) -> the attributes
// of the closed batch. Travels inside the record as an object.
class JVAPMUnpackHandler : public NSObject {
    JV_CLASS(JVAPMUnpackHandler, NSObject)
public:
    using Block = std::function<Value(std::int64_t count, const Value& list)>;
    explicit JVAPMUnpackHandler(Block block) : m_block(std::move(block)) {}
    Value operator()(std::int64_t count, const Value& list) const { return m_block ? m_block(count, list) : Value(); }

private:
    Block m_block;
};

class JVAPMConfiguration {
public:
    using DataFilter = std::function<bool(const JVAPMModel&)>;

    std::uint64_t interval() const;
    void setInterval(std::uint64_t seconds);
    std::vector<std::string> events() const;
    // Also takes requestFilters from the first rule beginning "request!:".
    void setEvents(std::vector<std::string> rules);
    std::vector<std::string> requestFilters() const;
    // Ignored for a blank name.
    void setDataFilter(DataFilter filter, const std::string& event);
    DataFilter dataFilterForEvent(const std::string& event) const;
    void removeAllDataFilters();
    // Whether the rules let the event name through.
    bool canEventBeHandled(const std::string& event) const;
    void reset();

private:
    mutable std::shared_mutex m_lock;
    std::uint64_t m_interval { 120 };
    std::vector<std::string> m_events;
    std::vector<std::string> m_requestFilters;
    std::map<std::string, DataFilter, std::less<>> m_dataFilters;
};

class JVAPMHook {
public:
    using SessionID = std::function<std::string()>;
    using FillCommonInformation = std::function<void(Value& record)>;
    using UploadCompletion = std::function<void(const Value& result, const std::optional<NSError>& error)>;
    using Upload = std::function<void(const std::vector<JVAPMModel>& models, UploadCompletion completion)>;

    SessionID sessionID() const;
    void setSessionID(SessionID block);
    FillCommonInformation fillCommonInformation() const;
    void setFillCommonInformation(FillCommonInformation block);
    Upload upload() const;
    void setUpload(Upload block);
    void reset();

private:
    mutable std::mutex m_lock;
    SessionID m_sessionID;
    FillCommonInformation m_fill;
    Upload m_upload;
};

class JVAPM {
public:
    using Signal = std::function<void(const Value&)>;
    using PlainSignal = std::function<void()>;

    static void start();
    static void stop();
    static bool isExcuting();
    // The APM thread; nullptr while stopped.
    static std::shared_ptr<DispatchQueue> APMThread();
    // Runs `task` on the APM thread without waiting; nothing while stopped.
    static void performOnAPMThread(Task task);

    static std::string sessionID();
    static void cleanSessionID();
    static JVAPMConfiguration& configuration();
    static JVAPMHook& hook();
    static std::uint64_t currentTimestamp();

    static void didStartSignal(Signal s);
    static void willStopSignal(Signal s);
    static void didSendSignal(Signal s);
    static void appDidBecomeActiveSignal(PlainSignal s);
    static void appWillResignActiveSignal(PlainSignal s);

    static void sendEvent(const std::string& event, const Value& attributes);
    static void sendEvent(const std::string& event, const std::string& tag, const Value& attributes);
    static void sendEvent(const std::string& event, const std::string& tag, const Value& attributes,
        const std::string& identifier);
    static void sendEvent(const std::string& event, const std::string& tag, const Value& attributes,
        const Value& infos, const std::string& identifier);
    // One item of a batched event.
    static void sendEvent(const std::string& event, const std::string& tag, const Value& attributes,
        const std::string& identifier, std::int64_t limit, std::shared_ptr<JVAPMUnpackHandler> handler);
    static void sendAutoTrackEvent(const std::string& event, const std::string& tag, const Value& attributes);
    static void sendAutoTrackEvent(const std::string& event, const std::string& tag, const Value& attributes,
        const std::string& identifier);
    static void sendAutoTrackEvent(const std::string& event, const std::string& tag, const Value& attributes,
        const Value& infos, const std::string& identifier);
    static void beginEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier);
    static void trackEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier);
    static void endEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier);
    // The full submission.
    static void sendEvent(const std::string& event, const std::string& tag, const Value& attributes, const Value& infos,
        const std::string& identifier, std::int64_t limit, std::shared_ptr<JVAPMUnpackHandler> handler);

    static bool canEventBeHandled(const std::string& event);

    // Waits until the APM thread has run everything given to it so far
    // (tests and benchmarks).
    static void waitUntilIdle();
    // Stops, waits for the stop step and forgets session, configuration and
    // hook; the registered signals stay, as they would in a process (tests).
    static void resetForTesting();
};

// Identifiers: "eid-<seconds>-<4 characters>", or "eid-<base>-<seconds>-<4
// characters>" with a base; characters from a-z, A-Z, 0-9.
std::string jv_apm_random_identifier();
std::string jv_apm_identifierWithStr(const std::string& base);
std::string jv_randomStringWithLength(std::size_t length);
// True unless the text has a character other than white space.
bool jv_apm_isBlankString(const std::string& text);
