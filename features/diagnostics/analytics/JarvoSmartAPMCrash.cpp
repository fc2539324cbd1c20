/*
 * Installs the crash reporter when the APM starts, writes caught errors and script exceptions as
 * reports, and uploads what lies in the reports directory. Each trigger schedules a delayed pass
 * on the main queue that turns the reports into models and posts them directly, without the
 * analytics outbox. Reports are deleted once the post succeeds, so a failed pass leaves them for a
 * later trigger. The directory is guarded by a mutex, the flags are atomic.
 */
#include "features/diagnostics/analytics/JarvoSmartAPMCrash.h"

#include <cctype>
#include <memory>
#include <mutex>

#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMAppFacts.h"
#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"
#include "foundation/log/JVLogRedaction.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SandboxPaths.h"

JV_REGISTER_CLASS(JarvoSmartAPMCrash);

namespace {

struct CrashServiceState {
    std::mutex lock;
    // Stays true once the reporter is installed; stop() clears only `started`.
    std::atomic<bool> installed { false };
    std::atomic<bool> started { false };
    std::string directory;
    // One upload at a time; a second one waits for the next trigger.
    std::atomic<bool> uploading { false };
};

CrashServiceState& crashState()
{
    static auto* s = new CrashServiceState;
    return *s;
}

// Keys travel inside free text too ("... localKey 0011..."): every run of
// 16 hexadecimal digits or more becomes the redaction mark.
std::string withoutKeys(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        // The cast matters: isxdigit is undefined for negative values, which a plain char can hold
        // in UTF-8 text.
        while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j])))
            ++j;
        // The whole run is replaced by one mark, so 32 digits give a single mark, while the 8 of
        // "deadbeef" are copied unchanged.
        if (j - i >= 16) {
            out += JVLogRedaction::kRedacted;
            i = j;
        } else if (j > i) {
            out.append(text, i, j - i);
            i = j;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace

void JarvoSmartAPMCrash::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) { start(); });
    JVAPM::willStopSignal([](const Value&) { stop(); });
}

void JarvoSmartAPMCrash::setReportsDirectory(const std::string& directory)
{
    std::lock_guard lock(crashState().lock);
    crashState().directory = directory;
}

std::string JarvoSmartAPMCrash::reportsDirectory()
{
    std::lock_guard lock(crashState().lock);
    // An empty directory stands for the default. The result is a copy made under the lock, so a
    // later change cannot touch it.
    return crashState().directory.empty() ? applicationSupportDirectory() + "/CrashReports" : crashState().directory;
}

void JarvoSmartAPMCrash::install()
{
    JVCrashReporter::setUserValue("vc", JarvoSmartAPMPageView::jvCurrentVc());
    // If this fails, isStarted() stays false and the report methods return without writing.
    if (JVCrashReporter::install(reportsDirectory()))
        crashState().installed = true;
}

void JarvoSmartAPMCrash::start()
{
    install();
    // Sends reports left by an earlier run. It depends on neither flag, so it is scheduled even
    // when install failed.
    upload();
    crashState().started = true;
}

void JarvoSmartAPMCrash::stop()
{
    crashState().started = false;
}

bool JarvoSmartAPMCrash::isStarted() { return crashState().installed && crashState().started; }

void JarvoSmartAPMCrash::reportException(const std::string& name, const std::string& reason)
{
    if (!isStarted())
        return;
    bool written = false;
    {
        // The kind applies to this block alone and ends before the upload is scheduled.
        JVAPMAppFacts::ScopedExceptionKind kind(JVAPMAppFacts::ScopedExceptionKind::kCaught);
        written = JVCrashReporter::reportUserException(name, withoutKeys(reason), {}, true);
    }
    if (written)
        upload();
}

void JarvoSmartAPMCrash::reportError(const std::string& reason)
{
    if (!isStarted())
        return;
    // The stack of the guard that caught it says nothing; none is kept.
    bool written = false;
    {
        JVAPMAppFacts::ScopedExceptionKind kind(JVAPMAppFacts::ScopedExceptionKind::kCaught);
        // category() looks for this name in the report text, so the two must change together.
        written = JVCrashReporter::reportUserException("JarvoSmart_Error", withoutKeys(reason), {}, true, {}, false);
    }
    if (written)
        upload();
}

void JarvoSmartAPMCrash::reportReactNativeException(const std::string& message, const std::vector<std::string>& stack)
{
    if (!isStarted())
        return;
    std::string reason = message;
    // The stack is joined to the message so that withoutKeys covers both: "boom" with "a.js:1"
    // becomes two lines of one reason.
    for (const auto& line : stack)
        reason += "\n" + line;
    bool written = false;
    {
        JVAPMAppFacts::ScopedExceptionKind kind(JVAPMAppFacts::ScopedExceptionKind::kScript);
        written = JVCrashReporter::reportUserException("JarvoSmart_ReactNative", withoutKeys(reason), {}, false,
            "javascript", false);
    }
    if (written)
        upload();
}

void JarvoSmartAPMCrash::upload()
{
    // Several reports in quick succession schedule several passes; a pass that finds no reports,
    // or an upload still running, ends at once.
    DispatchQueue::main()->after(kUploadDelay, [] { uploadNow(); });
}

std::string JarvoSmartAPMCrash::category(const std::string& report)
{
    // The first match wins, so a script exception whose text also contains "Dump" is still
    // "ReactNative".
    if (report.find("JarvoSmart_ReactNative") != std::string::npos)
        return "ReactNative";
    if (report.find("JarvoSmart_Error") != std::string::npos)
        return "Error";
    if (report.find("Dump") != std::string::npos)
        return "Dump";
    return "Native";
}

std::vector<JVAPMModel> JarvoSmartAPMCrash::modelsFromReports(const std::vector<JVCrashReporter::Report>& reports)
{
    std::vector<JVAPMModel> models;
    for (const auto& r : reports) {
        JVAPMModel m;
        m.event = kEvent;
        m.eventID = jv_apm_random_identifier();
        // This is the time the model is built, not that of the crash. A retry after a failed post
        // builds new models with new identifiers and times.
        m.timestamp = JVAPM::currentTimestamp();
        // A caught exception's reason is the caller's text; keys in it stay home.
        m.attributes = JVLogRedaction::redacted(Value::dict({ { "crash", r.text } }));
        // These models are not passed through the common information hook, so env, utc and session
        // are filled in here, along with the category.
        m.infos = Value::dict({ { "category", category(r.text) }, { "env", JarvoSmartAPM::kEnv },
            { "utc", JarvoSmartAPM::utcStr(std::int64_t(m.timestamp)) }, { "session", JVAPM::sessionID() } });
        models.push_back(std::move(m));
    }
    return models;
}

void JarvoSmartAPMCrash::uploadNow(std::function<void(bool)> done)
{
    auto finish = [done](bool sent) {
        if (done)
            done(sent);
    };
    auto reports = JVCrashReporter::reportsIn(reportsDirectory());
    // The order matters: the flag is taken only when there is something to send, so an empty
    // directory never leaves it set. If it was already set, it belongs to the other upload and is
    // not cleared here.
    if (reports.empty() || crashState().uploading.exchange(true)) {
        finish(false);
        return;
    }
    // Fixes the list to what is being sent, so a report written during the upload is not deleted
    // with it.
    std::vector<std::string> ids;
    for (const auto& r : reports)
        ids.push_back(r.id);
    JarvoSmartAPM::postData(modelsFromReports(reports),
        [ids, finish](const Value&) {
            // Deleted before the flag is released, otherwise a pass starting in between would send
            // the same reports again.
            JVCrashReporter::deleteReports(ids);
            crashState().uploading = false;
            finish(true);
        },
        [finish](const NSError&) {
            crashState().uploading = false;
            finish(false);
        });
}
