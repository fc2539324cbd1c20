/*
 * Takes the call stack of another thread by sending it a signal whose handler walks its own stack
 * into one shared buffer. prepare() has to return before the first walk(), because it installs
 * that handler. walk() first reads the target's state from /proc and refuses threads that could
 * not answer or, in live mode, should not be interrupted. It then publishes a numbered request in
 * the turn word, and caller and handler pass the buffer between them by changing that word's state
 * bits. listThreads() supplies the thread ids and names, read from /proc into fixed buffers.
 */
#include "platform/crash/JVThreadWalker.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>

namespace {

// The turn word: turn number << 2 | state.
enum WalkState : std::uint64_t { Idle = 0, Asked = 1, Answered = 2, Writing = 3 };

// The handler owns frames and count while the turn is Writing, the caller once it is Answered.
// busy admits one caller at a time.
struct WalkerState {
    std::atomic<bool> prepared { false };
    std::atomic<bool> busy { false };
    std::atomic<std::uint64_t> turn { 0 };
    std::atomic<pid_t> target { 0 };
    std::uintptr_t frames[JVThreadWalker::kMaxFrames] {};
    std::size_t count { 0 };
};

WalkerState& walkerState()
{
    // Never freed, so a handler that runs during process exit still finds it. prepare() calls this
    // before installing the handler, which keeps the allocation out of signal context.
    static auto* s = new WalkerState;
    return *s;
}

std::uintptr_t interruptedAt(void* context)
{
    auto* uc = static_cast<ucontext_t*>(context);
    if (!uc)
        return 0;
#if defined(__x86_64__)
    return std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

void onWalk(int, siginfo_t*, void* context)
{
    auto& s = walkerState();
    std::uint64_t asked = s.turn.load(std::memory_order_acquire);
    if ((asked & 3) != Asked || s.target.load(std::memory_order_acquire) != JVThreadWalker::currentThreadId())
        return;
    void* walked[JVThreadWalker::kMaxFrames];
    int n = backtrace(walked, int(JVThreadWalker::kMaxFrames));
    // The stack is walked before this claim, so the caller's timeout also covers a slow backtrace.
    // The shared buffer stays untouched until the exchange succeeds. For turn 5 the word goes from
    // 21 (Asked) to 23 (Writing) to 22 (Answered).
    std::uint64_t writing = (asked & ~std::uint64_t(3)) | Writing;
    // The caller may have given up meanwhile; then this answer is dropped.
    if (!s.turn.compare_exchange_strong(asked, writing, std::memory_order_acq_rel))
        return;
    std::uintptr_t pc = interruptedAt(context);
    // The walk starts in this handler; the interrupted code begins at pc.
    int from = -1;
    for (int i = 0; i < n; ++i)
        if (std::uintptr_t(walked[i]) == pc) {
            from = i;
            break;
        }
    std::size_t count = 0;
    // Without a match, pc stands in for the first three walked entries: with n = 10 the result is
    // pc and entries 3 to 9, eight addresses.
    if (from < 0) {
        if (pc)
            s.frames[count++] = pc;
        from = n > 2 ? 3 : n;
    }
    for (int i = from; i < n && count < JVThreadWalker::kMaxFrames; ++i)
        s.frames[count++] = std::uintptr_t(walked[i]);
    s.count = count;
    // The release store publishes frames and count to the caller's acquire load, so it must come
    // last.
    s.turn.store((asked & ~std::uint64_t(3)) | Answered, std::memory_order_release);
}

long elapsedNs(const timespec& from)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - from.tv_sec) * 1'000'000'000L + (now.tv_nsec - from.tv_nsec);
}

// "/proc/self/task/<tid>/<leaf>" without the allocating formatters.
void taskPath(char* out, std::size_t size, pid_t tid, const char* leaf)
{
    const char* head = "/proc/self/task/";
    std::size_t at = 0;
    for (const char* p = head; *p && at + 1 < size; ++p)
        out[at++] = *p;
    char digits[16];
    int d = 0;
    unsigned value = unsigned(tid);
    // Digits come out lowest first and are copied back in reverse: 407 is stored as 7, 0, 4. The
    // do-while still gives one digit for 0.
    do {
        digits[d++] = char('0' + value % 10);
        value /= 10;
    } while (value && d < 16);
    while (d > 0 && at + 1 < size)
        out[at++] = digits[--d];
    if (at + 1 < size)
        out[at++] = '/';
    for (const char* p = leaf; *p && at + 1 < size; ++p)
        out[at++] = *p;
    out[at] = 0;
}

void readName(pid_t tid, char* name, std::size_t size)
{
    char path[64];
    taskPath(path, sizeof path, tid, "comm");
    name[0] = 0;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // A thread may exit after it was listed; its name is then left empty.
    if (fd < 0)
        return;
    ssize_t n = ::read(fd, name, size - 1);
    ::close(fd);
    if (n <= 0)
        return;
    name[n] = 0;
    for (ssize_t i = 0; i < n; ++i)
        if (name[i] == '\n')
            name[i] = 0;
}

// Whether the thread blocks the walk's signal (its "SigBlk" mask).
bool blocksWalk(pid_t tid)
{
    char path[64];
    taskPath(path, sizeof path, tid, "status");
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // An unreadable status counts as blocked, so walk() returns at once instead of waiting out its
    // timeout.
    if (fd < 0)
        return true;
    char text[4096];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return true;
    text[n] = 0;
    const char* key = "SigBlk:";
    for (ssize_t i = 0; i + 7 < n; ++i) {
        bool match = true;
        for (int k = 0; k < 7 && match; ++k)
            match = text[i + k] == key[k];
        if (!match)
            continue;
        ssize_t j = i + 7;
        while (j < n && (text[j] == ' ' || text[j] == '\t'))
            ++j;
        ssize_t end = j;
        while (end < n && text[end] != '\n')
            ++end;
        // The mask is hex, highest signal first; bit (sig - 1) from the end.
        int bit = JVThreadWalker::signalNumber() - 1;
        // Four signals share a hex digit. If SIGRTMIN is 34, the signal is 39 and bit is 38: the
        // tenth digit from the end (38 / 4 = 9), and bit 2 within it.
        ssize_t digit = end - 1 - bit / 4;
        if (digit < j)
            return false;
        char c = text[digit];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
        return (v >> (bit % 4)) & 1;
    }
    return false;
}

// Whether a signal now would leave the thread's system call as it is: it
// runs, or it waits in a call the kernel restarts after the handler (read,
// futex). Others (poll, epoll_wait, nanosleep, ...) would return EINTR to
// code that may not expect it, so a live process does not ask them.
bool restartsAfterSignal(pid_t tid)
{
    char path[64];
    taskPath(path, sizeof path, tid, "syscall");
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[32];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    text[n] = 0;
    if (text[0] == 'r')
        return true; // "running"
    long number = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + (text[i] - '0');
#if defined(__x86_64__)
    return number == 0 || number == 202; // read, futex
#elif defined(__aarch64__)
    return number == 63 || number == 98;
#else
    return false;
#endif
}

// Mirrors the kernel's getdents64 record. The name runs on past its one declared char, so reclen,
// not sizeof, leads to the next record.
struct LinuxDirent64 {
    std::uint64_t ino;
    std::int64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

} // namespace

// One above JVThreadSampler's signal, so neither handler replaces the other.
int JVThreadWalker::signalNumber() { return SIGRTMIN + 5; }

pid_t JVThreadWalker::currentThreadId() { return pid_t(::syscall(SYS_gettid)); }

void JVThreadWalker::prepare()
{
    auto& s = walkerState();
    if (s.prepared.exchange(true))
        return;
    // backtrace() loads its unwinder on first use; not inside a handler.
    void* warm[4];
    (void)backtrace(warm, 4);
    struct sigaction action {};
    action.sa_sigaction = onWalk;
    // SA_RESTART is what lets an interrupted read resume, as restartsAfterSignal() assumes.
    // SA_ONSTACK uses the thread's alternate stack if it has set one up.
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber(), &action, nullptr);
}

std::size_t JVThreadWalker::listThreads(Thread* out, std::size_t capacity)
{
    int fd = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t count = 0;
    alignas(8) char buffer[4096];
    for (;;) {
        long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            auto* entry = reinterpret_cast<LinuxDirent64*>(buffer + at);
            at += entry->reclen;
            pid_t tid = 0;
            bool digits = entry->name[0] != 0;
            for (const char* p = entry->name; *p; ++p) {
                if (*p < '0' || *p > '9') {
                    digits = false;
                    break;
                }
                tid = tid * 10 + (*p - '0');
            }
            // Drops "." and "..", and any threads beyond capacity.
            if (!digits || count == capacity)
                continue;
            out[count].tid = tid;
            readName(tid, out[count].name, sizeof out[count].name);
            ++count;
        }
    }
    ::close(fd);
    return count;
}

std::size_t JVThreadWalker::walk(pid_t tid, std::uintptr_t* frames, std::size_t capacity, Mode mode)
{
    auto& s = walkerState();
    if (!s.prepared.load() || tid == currentThreadId() || blocksWalk(tid))
        return 0;
    if (mode == Mode::Live && !restartsAfterSignal(tid))
        return 0;
    // A second caller gets 0 rather than waiting for the walk under way.
    if (s.busy.exchange(true, std::memory_order_acquire))
        return 0;
    std::uint64_t number = (s.turn.load(std::memory_order_relaxed) >> 2) + 1;
    // The target is stored before the turn, so a handler that sees Asked also sees whom it is
    // meant for.
    s.target.store(tid, std::memory_order_release);
    s.turn.store(number << 2 | Asked, std::memory_order_release);
    std::size_t count = 0;
    if (::syscall(SYS_tgkill, ::getpid(), tid, signalNumber()) == 0) {
        timespec start {};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            std::uint64_t now = s.turn.load(std::memory_order_acquire);
            if (now == (number << 2 | Answered)) {
                // A smaller capacity keeps the innermost frames, since the interrupted address
                // comes first.
                for (; count < s.count && count < capacity; ++count)
                    frames[count] = s.frames[count];
                break;
            }
            // An answer being written is finished, however late.
            if (now != (number << 2 | Writing) && elapsedNs(start) > kAnswerTimeoutNs) {
                // Withdrawing succeeds only while the turn is still Asked. If the handler has just
                // claimed it, the exchange fails and the loop waits for the answer.
                std::uint64_t expected = number << 2 | Asked;
                if (s.turn.compare_exchange_strong(expected, number << 2 | Idle, std::memory_order_acq_rel))
                    break;
                continue;
            }
            sched_yield();
        }
    }
    // The turn goes idle before busy is released, so the next caller starts from a settled word
    // and the next number.
    s.turn.store(number << 2 | Idle, std::memory_order_release);
    s.busy.store(false, std::memory_order_release);
    return count;
}
