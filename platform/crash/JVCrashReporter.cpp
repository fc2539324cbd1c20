/*
 * Writes a JSON report when the process dies of a signal or an uncaught exception, or when the
 * program asks for one, and lists, reads and deletes the stored reports. install does the
 * preparation ahead of time: it opens the fatal report's file, records the loaded modules and
 * hooks the signals and the terminate handler. A fatal handler then fills that open file, renames
 * it to its final name and passes control to whoever was hooked before. Requested reports use a
 * file of their own and share the same writing code. One never-destroyed state object connects all
 * of this.
 */
#include "platform/crash/JVCrashReporter.h"

#include <cxxabi.h>
#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <typeinfo>

#include "platform/crash/JVCrashWriter.h"
#include "platform/crash/JVThreadWalker.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"

namespace {

// The position in this list is also the index into CrashState::previous, which onSignal uses to
// find the earlier action.
constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP };
constexpr std::size_t kMaxFrames = 128;
constexpr std::size_t kMaxModules = 256;
constexpr std::size_t kPathMax = 512;
constexpr std::size_t kUserMax = 256;

// Covers [start, end), from the lowest loaded segment to the end of the highest. base is the
// loader's offset, which is 0 for a program linked at a fixed address; there the reported offset
// equals the address itself.
struct Module {
    char name[kPathMax];
    std::uintptr_t base;
    std::uintptr_t start;
    std::uintptr_t end;
};

// Fixed arrays, so the signal handler can read them without allocating. Longer text is cut to 31
// and 255 characters.
struct UserSlot {
    char key[32];
    char value[kUserMax];
};

// Everything the handler reads is laid out before it can run.
struct CrashState {
    char directory[kPathMax] {};
    char pendingPath[kPathMax] {};
    char finalPath[kPathMax] {};
    char reportId[64] {};
    // The fatal report's file, opened ahead of time; -1 means there is none and the handlers write
    // nothing.
    int fd { -1 };
    // The first to set this owns the fatal file: a signal, a terminate or the normal exit. install
    // clears it again.
    std::atomic<bool> handling { false };
    std::atomic<bool> installed { false };
    bool crashedLastLaunch { false };
    Module modules[kMaxModules] {};
    std::size_t moduleCount { 0 };
    UserSlot user[2] {};
    // Which of the two user slots is the published one; the other is free for the next write.
    std::atomic<int> userSlot { 0 };
    std::atomic<std::int64_t> exceptionKind { 0 };
    std::mutex userLock;
    struct sigaction previous[sizeof kSignals / sizeof kSignals[0]] {};
    std::terminate_handler previousTerminate { nullptr };
    std::mutex lock;
    JVCrashReporter::PointStack pointStack;
    // Keeps ids apart when two are made within the same millisecond.
    std::atomic<unsigned> counter { 0 };
    // Thread lists laid out beforehand: one for fatal reports, one for
    // reports the program asks for (those hold `lock`).
    JVThreadWalker::Thread fatalThreads[JVThreadWalker::kMaxThreads] {};
    JVThreadWalker::Thread userThreads[JVThreadWalker::kMaxThreads] {};
};

CrashState& state()
{
    // Never destroyed, because a signal may still arrive while statics are torn down at exit.
    // install calls this before it hooks anything, so a handler never runs the allocation.
    static auto* s = new CrashState;
    return *s;
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    }
    return "SIGNAL";
}

// Cuts what does not fit and always ends the text with a zero; null gives an empty string. size
// must be at least 1.
void copyText(char* to, std::size_t size, const char* from)
{
    std::size_t i = 0;
    for (; from && from[i] && i + 1 < size; ++i)
        to[i] = from[i];
    to[i] = 0;
}

// Called by dl_iterate_phdr once per loaded object. A nonzero answer stops the walk, which is how
// a full table ends it; zero goes on to the next object.
int addModule(struct dl_phdr_info* info, std::size_t, void*)
{
    auto& s = state();
    if (s.moduleCount == kMaxModules)
        return 1;
    Module& m = s.modules[s.moduleCount];
    std::uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        lo = std::min<std::uintptr_t>(lo, info->dlpi_addr + ph.p_vaddr);
        hi = std::max<std::uintptr_t>(hi, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    // An object with no loadable segment has no addresses to match, so its entry is not taken.
    if (hi == 0)
        return 0;
    m.base = info->dlpi_addr;
    m.start = lo;
    m.end = hi;
    // The main program comes with an empty name, so its path is read from /proc. readlink adds no
    // terminating zero, hence the spare byte and the line after it.
    if (info->dlpi_name && info->dlpi_name[0]) {
        copyText(m.name, sizeof m.name, info->dlpi_name);
    } else {
        ssize_t n = readlink("/proc/self/exe", m.name, sizeof m.name - 1);
        m.name[n > 0 ? n : 0] = 0;
    }
    ++s.moduleCount;
    return 0;
}

void scanModules()
{
    // Starts the table over, so libraries loaded or unloaded since the last scan are taken into
    // account.
    state().moduleCount = 0;
    dl_iterate_phdr(addModule, nullptr);
}

const Module* moduleOf(std::uintptr_t address)
{
    auto& s = state();
    for (std::size_t i = 0; i < s.moduleCount; ++i)
        if (address >= s.modules[i].start && address < s.modules[i].end)
            return &s.modules[i];
    return nullptr;
}

void writeFrames(JVCrashWriter& w, const std::uintptr_t* frames, std::size_t count)
{
    w.key("backtrace");
    w.beginObject();
    w.key("contents");
    w.beginArray();
    for (std::size_t i = 0; i < count; ++i) {
        w.beginObject();
        w.key("instruction_addr");
        w.hex(frames[i]);
        // An address outside the table keeps only instruction_addr. Otherwise the offset lets it
        // be looked up in the module's file: 0x7f0000001234 in a module based at 0x7f0000000000
        // gives 0x1234.
        if (const Module* m = moduleOf(frames[i])) {
            w.key("object_name");
            w.string(m->name);
            w.key("object_addr");
            w.hex(m->base);
            w.key("offset");
            w.hex(frames[i] - m->base);
        }
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

void writeUser(JVCrashWriter& w)
{
    // The acquire pairs with the release in setUserValue, so the slot's text is seen complete. No
    // lock is taken, because the crashed thread may be the one holding it.
    const UserSlot& slot = state().user[state().userSlot.load(std::memory_order_acquire) & 1];
    w.key("user");
    w.beginObject();
    w.key("system");
    w.beginObject();
    // Until the first setUserValue the slot is blank, and the entry still appears, with this key
    // and an empty value.
    w.key(slot.key[0] ? slot.key : "vc");
    w.string(slot.value);
    w.endObject();
    w.key("excptionType");
    w.number(state().exceptionKind.load(std::memory_order_acquire));
    w.endObject();
}

// Only borrows its strings, which must live until writeReport returns. A signal of 0 or a null
// name, reason or language leaves that part out of the report.
struct ErrorInfo {
    const char* type;
    int signal { 0 };
    int code { 0 };
    std::uintptr_t address { 0 };
    const char* name { nullptr };
    const char* reason { nullptr };
    const char* language { nullptr };
};

void writeThread(JVCrashWriter& w, int index, const char* name, bool crashed, bool current, const std::uintptr_t* frames,
    std::size_t count)
{
    w.beginObject();
    w.key("index");
    w.number(index);
    if (name && name[0]) {
        w.key("name");
        w.string(name);
    }
    w.key("crashed");
    w.boolean(crashed);
    w.key("current_thread");
    w.boolean(current);
    writeFrames(w, frames, count);
    w.endObject();
}

// `threads` is where the process's thread list goes when every thread is
// wanted; null lists only the calling thread.
void writeReport(int fd, const char* kind, const ErrorInfo& error, const std::uintptr_t* frames, std::size_t count,
    const std::vector<std::uintptr_t>* point, JVThreadWalker::Thread* threads)
{
    JVCrashWriter w(fd);
    w.beginObject();
    w.key("report");
    w.beginObject();
    w.key("id");
    // The id comes from the shared state, so whoever calls must have put the right one there
    // first.
    w.string(state().reportId);
    w.key("type");
    w.string(kind);
    w.key("pid");
    w.number(getpid());
    w.endObject();

    w.key("crash");
    w.beginObject();
    w.key("error");
    w.beginObject();
    w.key("type");
    w.string(error.type);
    if (error.signal) {
        w.key("signal");
        w.beginObject();
        w.key("signal");
        w.number(error.signal);
        w.key("name");
        w.string(signalName(error.signal));
        w.key("code");
        w.number(error.code);
        w.endObject();
        w.key("address");
        w.hex(error.address);
    }
    if (error.name) {
        // The same name field serves both uses; the error type decides which key it goes under.
        w.key(std::strcmp(error.type, "user") == 0 ? "user_reported" : "cpp_exception");
        w.beginObject();
        w.key("name");
        w.string(error.name);
        if (error.language) {
            w.key("language");
            w.string(error.language);
        }
        w.endObject();
    }
    if (error.reason) {
        w.key("reason");
        w.string(error.reason);
    }
    w.endObject();

    w.key("threads");
    w.beginArray();
    // Numbers the entries as they are written: with a point stack and no thread list,
    // HandledThread is 0 and the calling thread 1.
    int index = 0;
    if (point && !point->empty())
        writeThread(w, index++, "HandledThread", false, false, point->data(), point->size());
    bool crashed = std::strcmp(kind, "crash") == 0;
    std::size_t listed = threads ? JVThreadWalker::listThreads(threads, JVThreadWalker::kMaxThreads) : 0;
    pid_t self = JVThreadWalker::currentThreadId();
    bool selfListed = false;
    for (std::size_t i = 0; i < listed; ++i) {
        // The calling thread is not walked; it gets the frames the caller collected, which for a
        // signal begin at the faulting instruction.
        if (threads[i].tid == self) {
            selfListed = true;
            writeThread(w, index++, threads[i].name, crashed, true, frames, count);
            continue;
        }
        // Reused for each of the other threads and kept on the stack, so this loop allocates
        // nothing for its frames.
        std::uintptr_t other[JVThreadWalker::kMaxFrames];
        std::size_t walked = JVThreadWalker::walk(threads[i].tid, other, JVThreadWalker::kMaxFrames,
            crashed ? JVThreadWalker::Mode::Fatal : JVThreadWalker::Mode::Live);
        writeThread(w, index++, threads[i].name, false, false, other, walked);
    }
    // Covers both the report without a thread list and a list that does not contain the calling
    // thread, so its frames are written either way.
    if (!selfListed)
        writeThread(w, index, nullptr, crashed, true, frames, count);
    w.endArray();
    w.endObject();

    writeUser(w);
    w.endObject();
    // Must happen before the caller syncs and closes the descriptor.
    w.flush();
}

// Takes the pre-opened file for a fatal report; false when another fatal
// report is being written already.
bool finishFatal()
{
    auto& s = state();
    if (s.fd < 0)
        return false;
    // Synced before the rename, so the .json name appears only after the contents were handed to
    // the disk. A process that dies midway leaves a .pending file, which the next install removes.
    fsync(s.fd);
    close(s.fd);
    s.fd = -1;
    rename(s.pendingPath, s.finalPath);
    return true;
}

void onSignal(int sig, siginfo_t* info, void* context)
{
    auto& s = state();
    // A second fatal signal that gets here while a report is being written, or one after
    // onTerminate has written its own, skips the report and goes straight to the earlier action.
    if (!s.handling.exchange(true) && s.fd >= 0) {
        std::uintptr_t frames[kMaxFrames];
        std::size_t count = 0;
        auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
        // The interrupted instruction goes first, since backtrace starts in this handler and not
        // at the fault. One slot is thus taken, which is why the loop below also checks count.
        if (uc)
            frames[count++] = std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
        if (uc)
            frames[count++] = std::uintptr_t(uc->uc_mcontext.pc);
#endif
        void* walked[kMaxFrames];
        int n = backtrace(walked, int(kMaxFrames));
        for (int i = 0; i < n && count < kMaxFrames; ++i)
            frames[count++] = std::uintptr_t(walked[i]);
        ErrorInfo error { "signal" };
        error.signal = sig;
        error.code = info ? info->si_code : 0;
        error.address = info ? std::uintptr_t(info->si_addr) : 0;
        writeReport(s.fd, "crash", error, frames, count, nullptr, s.fatalThreads);
        finishFatal();
    }
    // Whoever handled the signal before us (the default action, or a
    // sanitizer's report) handles it again, as it would have without us.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        if (kSignals[i] == sig)
            plain = s.previous[i];
    // Restored before leaving, so the next delivery of this signal goes to the earlier action and
    // not back here.
    sigaction(sig, &plain, nullptr);
    // A hardware fault needs no raise: returning runs the faulting instruction again, and it
    // faults again. Signals sent by a process have a code of 0 or below and would not recur, and a
    // trap may resume past its instruction, so these are raised. The signal is blocked during the
    // handler, so it is delivered on return.
    if (sig == SIGABRT || sig == SIGTRAP || (info && info->si_code <= 0))
        raise(sig);
}

void onTerminate()
{
    auto& s = state();
    // Claims the same flag as onSignal. The abort that normally follows raises SIGABRT, and the
    // claimed flag keeps that from writing a second report.
    if (!s.handling.exchange(true) && s.fd >= 0) {
        std::string name = "unknown";
        std::string reason;
        if (auto* type = abi::__cxa_current_exception_type()) {
            int status = 0;
            char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            // Falls back to the mangled name if demangling fails. The demangled text is malloc
            // memory, so it is copied before the free, and freeing null does nothing.
            name = status == 0 && demangled ? demangled : type->name();
            std::free(demangled);
        }
        if (auto current = std::current_exception()) {
            // Throwing it again is the way to reach what() from an exception_ptr. An exception not
            // derived from std::exception leaves the reason empty.
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                reason = e.what();
            } catch (...) {
            }
        }
        void* walked[kMaxFrames];
        int n = backtrace(walked, int(kMaxFrames));
        std::uintptr_t frames[kMaxFrames];
        for (int i = 0; i < n; ++i)
            frames[i] = std::uintptr_t(walked[i]);
        ErrorInfo error { "cpp_exception" };
        error.name = name.c_str();
        error.reason = reason.c_str();
        writeReport(s.fd, "crash", error, frames, std::size_t(n), nullptr, s.fatalThreads);
        finishFatal();
    }
    // The handler before us (the runtime's, which names the exception on
    // stderr) ends the program as it would have without us.
    if (s.previousTerminate && s.previousTerminate != onTerminate)
        s.previousTerminate();
    std::abort();
}

// A thread that has an alternate stack (the sanitizer gives its threads
// one) keeps it; the one it gets here is never freed, as the thread may
// need it until it ends.
void ensureAlternateStack()
{
    // sigaltstack acts on the calling thread alone, so this must run on each thread that is to
    // have one. Without it a stack overflow leaves the handler no room to run.
    stack_t current {};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return;
    static constexpr std::size_t kAltStack = 64 * 1024;
    stack_t alt {};
    alt.ss_sp = std::malloc(kAltStack);
    alt.ss_size = kAltStack;
    if (alt.ss_sp && sigaltstack(&alt, nullptr) != 0)
        std::free(alt.ss_sp);
}

std::string newId(const char* kind)
{
    auto ms = static_cast<unsigned long long>(Clock::current().wallNow() * 1000.0);
    char id[64];
    // The 16-digit padding makes names sort by time: 1700000000000 ms becomes
    // 0001700000000000-crash-4242-0 for process 4242. install looks for the "-crash-" part to tell
    // fatal reports from requested ones.
    std::snprintf(id, sizeof id, "%016llu-%s-%d-%u", ms, kind, int(getpid()), state().counter.fetch_add(1));
    return id;
}

bool openPending()
{
    auto& s = state();
    std::string id = newId("crash");
    // The id in the report and the file names come from the same text, and the handler needs only
    // the finished paths.
    copyText(s.reportId, sizeof s.reportId, id.c_str());
    std::string dir = s.directory;
    copyText(s.pendingPath, sizeof s.pendingPath, (dir + "/" + id + ".pending").c_str());
    copyText(s.finalPath, sizeof s.finalPath, (dir + "/" + id + ".json").c_str());
    s.fd = ::open(s.pendingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return s.fd >= 0;
}

} // namespace

bool JVCrashReporter::install(const std::string& directory)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ec);
    // On a repeated install the unused file of the previous one goes first, while pendingPath
    // still names it.
    if (s.fd >= 0) {
        close(s.fd);
        unlink(s.pendingPath);
        s.fd = -1;
    }
    copyText(s.directory, sizeof s.directory, directory.c_str());
    // What an unfinished handler left is never read.
    s.crashedLastLaunch = false;
    // Runs before openPending, or it would delete the file just opened for this run. A fatal
    // report from any earlier run counts until it is deleted.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".pending"))
            std::filesystem::remove(entry.path(), ec);
        else if (name.ends_with(".json") && name.find("-crash-") != std::string::npos)
            s.crashedLastLaunch = true;
    }
    scanModules();
    // backtrace() loads its unwinder on first use; not inside a handler.
    void* warm[4];
    (void)backtrace(warm, 4);
    JVThreadWalker::prepare();
    bool opened = openPending();
    // Cleared only after the new file and paths are in place, since from here a handler may use
    // them.
    s.handling = false;

    // The hooks are set once. A second sigaction would return onSignal itself as the previous
    // action, and the handler would then pass the signal on to itself.
    if (!s.installed.exchange(true)) {
        ensureAlternateStack();
        // A stack overflow is most likely on the main thread.
        DispatchQueue::main()->async(ensureAlternateStack);
        for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
            struct sigaction action {};
            action.sa_sigaction = onSignal;
            // SA_ONSTACK moves the handler to the alternate stack where the thread has one;
            // SA_SIGINFO supplies the fault address and the registers.
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            sigaction(kSignals[i], &action, &s.previous[i]);
        }
        s.previousTerminate = std::set_terminate(onTerminate);
        // A run that ends normally leaves no empty report file behind.
        std::atexit([] {
            auto& st = state();
            // Claiming the flag keeps a crash later in the exit from writing to a closed file. If
            // a handler claimed it first, the file is left alone.
            if (!st.handling.exchange(true) && st.fd >= 0) {
                close(st.fd);
                st.fd = -1;
                unlink(st.pendingPath);
            }
        });
    }
    return opened;
}

bool JVCrashReporter::isInstalled() { return state().installed; }

bool JVCrashReporter::crashedLastLaunch()
{
    std::lock_guard lock(state().lock);
    return state().crashedLastLaunch;
}

void JVCrashReporter::setUserValue(const char* key, const std::string& value)
{
    auto& s = state();
    std::lock_guard lock(s.userLock);
    // Writes the slot that is not published and then switches to it, so a crash in the middle of
    // the copy still reads the previous complete pair. Each call replaces the whole pair: one key
    // is kept, not a set.
    int next = (s.userSlot.load(std::memory_order_relaxed) + 1) & 1;
    copyText(s.user[next].key, sizeof s.user[next].key, key);
    copyText(s.user[next].value, sizeof s.user[next].value, value.c_str());
    s.userSlot.store(next, std::memory_order_release);
}

void JVCrashReporter::setExceptionKind(std::int64_t kind)
{
    state().exceptionKind.store(kind, std::memory_order_release);
}

std::int64_t JVCrashReporter::exceptionKind()
{
    return state().exceptionKind.load(std::memory_order_acquire);
}

void JVCrashReporter::setPointStackProvider(PointStack provider)
{
    std::lock_guard lock(state().lock);
    state().pointStack = std::move(provider);
}

// Returns true only once the report stands under its final name. The lock is held throughout,
// because the user thread list and the report id are shared.
bool JVCrashReporter::reportUserException(const std::string& name, const std::string& reason,
    const std::vector<std::uintptr_t>& stack, bool logAllThreads, const std::string& language, bool walkStack)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (!s.installed)
        return false;
    scanModules();
    std::string id = newId("user");
    std::string dir = s.directory;
    // Both names are in one directory, so the rename replaces nothing across file systems, and
    // reportsIn, which takes only .json, never sees a half-written report.
    std::string pending = dir + "/" + id + ".part", final = dir + "/" + id + ".json";
    int fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::vector<std::uintptr_t> frames = stack;
    // A given stack is used as it is. With none given and walkStack false, the calling thread is
    // listed with an empty backtrace.
    if (frames.empty() && walkStack) {
        void* walked[kMaxFrames];
        int n = backtrace(walked, int(kMaxFrames));
        for (int i = 0; i < n; ++i)
            frames.push_back(std::uintptr_t(walked[i]));
    }
    std::vector<std::uintptr_t> point;
    // Runs under the reporter's lock, which is not recursive, so a provider must not call install,
    // directory or anything else here that takes it.
    if (s.pointStack)
        point = s.pointStack();
    ErrorInfo error { "user" };
    error.name = name.c_str();
    error.reason = reason.c_str();
    error.language = language.empty() ? nullptr : language.c_str();
    // The shared id belongs to the fatal report opened in advance. It is lent to this report and
    // put back, so that a later crash carries the id that matches its file name.
    char savedId[sizeof s.reportId];
    std::memcpy(savedId, s.reportId, sizeof savedId);
    copyText(s.reportId, sizeof s.reportId, id.c_str());
    writeReport(fd, "user", error, frames.data(), frames.size(), &point, logAllThreads ? s.userThreads : nullptr);
    std::memcpy(s.reportId, savedId, sizeof savedId);
    bool ok = fsync(fd) == 0;
    close(fd);
    // If syncing or renaming fails, the partial file is removed and the caller hears false.
    if (!ok || rename(pending.c_str(), final.c_str()) != 0) {
        unlink(pending.c_str());
        return false;
    }
    return true;
}

std::vector<JVCrashReporter::Report> JVCrashReporter::storedReports()
{
    // directory() takes the lock only for the copy, so reading the files does not hold up other
    // calls.
    return reportsIn(directory());
}

std::vector<JVCrashReporter::Report> JVCrashReporter::reportsIn(const std::string& dir)
{
    std::vector<Report> out;
    // The directory is empty until install has run, which gives an empty list.
    if (dir.empty())
        return out;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is arbitrary; sorted by their time-padded names, the reports come oldest
    // first.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = Value::fromJSON(text.str());
        // Reading also tidies up: a file that does not parse to a JSON object is deleted and not
        // returned.
        if (!parsed || !parsed->isDictionary()) {
            std::filesystem::remove(path, ec);
            continue;
        }
        // The id is the file name without .json, which is what deleteReports expects back.
        out.push_back(Report { path.stem().string(), text.str() });
    }
    return out;
}

void JVCrashReporter::deleteReports(const std::vector<std::string>& ids)
{
    std::string dir = directory();
    std::error_code ec;
    for (const auto& id : ids) {
        // Only plain names of this folder.
        if (id.empty() || id.find('/') != std::string::npos || id.starts_with("."))
            continue;
        std::filesystem::remove(std::filesystem::path(dir) / (id + ".json"), ec);
    }
}

void JVCrashReporter::deleteAllReports()
{
    // Files that do not parse are already removed by storedReports, so they need no id here.
    std::vector<std::string> ids;
    for (const auto& r : storedReports())
        ids.push_back(r.id);
    deleteReports(ids);
}

std::string JVCrashReporter::directory()
{
    std::lock_guard lock(state().lock);
    return state().directory;
}
