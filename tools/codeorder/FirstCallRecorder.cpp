// Preloaded into a build of the app compiled with -finstrument-functions
// (scripts/order-app-code): writes each function's first call, in the
// order the program made them, as offsets from the program's load address.
// The file JV_CODE_ORDER_OUT names is mapped shared, so what was recorded
// stays there however the program ends. Layout: a 64-bit count, then that
// many 64-bit offsets.

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define NO_HOOK __attribute__((no_instrument_function))

namespace {

constexpr unsigned kSlotBits = 22;
constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
constexpr std::size_t kMaxRecorded = std::size_t(1) << 21;

std::atomic<std::uintptr_t>* g_seen;
std::atomic<std::uint64_t>* g_count;
std::uint64_t* g_offsets;
std::uintptr_t g_base;
bool g_ready;

NO_HOOK int findMainProgram(dl_phdr_info* info, size_t, void*)
{
    // The first object the dynamic linker lists is the program itself.
    g_base = info->dlpi_addr;
    return 1;
}

NO_HOOK void* mapShared(const char* path, std::size_t size)
{
    int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    void* area = ::ftruncate(fd, off_t(size)) == 0 ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                                                  : MAP_FAILED;
    ::close(fd);
    return area == MAP_FAILED ? nullptr : area;
}

NO_HOOK __attribute__((constructor)) void startRecording()
{
    const char* out = std::getenv("JV_CODE_ORDER_OUT");
    const char* program = std::getenv("JV_CODE_ORDER_PROGRAM");
    // Children the program starts inherit the preload; only the named
    // program records.
    if (!out || !program || std::strcmp(program_invocation_short_name, program) != 0)
        return;
    dl_iterate_phdr(findMainProgram, nullptr);
    void* seen = ::mmap(nullptr, kSlots * sizeof(std::uintptr_t), PROT_READ | PROT_WRITE,
        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    void* file = mapShared(out, (kMaxRecorded + 1) * sizeof(std::uint64_t));
    if (seen == MAP_FAILED || !file)
        return;
    g_seen = static_cast<std::atomic<std::uintptr_t>*>(seen);
    g_count = static_cast<std::atomic<std::uint64_t>*>(file);
    g_offsets = static_cast<std::uint64_t*>(file) + 1;
    g_ready = true;
}

} // namespace

extern "C" NO_HOOK void __cyg_profile_func_enter(void* function, void*)
{
    if (!g_ready)
        return;
    auto address = reinterpret_cast<std::uintptr_t>(function);
    std::size_t slot = std::size_t((address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    for (;;) {
        std::uintptr_t held = g_seen[slot].load(std::memory_order_relaxed);
        if (held == address)
            return;
        if (held == 0) {
            if (g_seen[slot].compare_exchange_strong(held, address, std::memory_order_relaxed))
                break;
            if (held == address)
                return;
            continue;
        }
        slot = (slot + 1) & (kSlots - 1);
    }
    std::uint64_t index = g_count->fetch_add(1, std::memory_order_relaxed);
    if (index < kMaxRecorded)
        g_offsets[index] = address - g_base;
}

extern "C" NO_HOOK void __cyg_profile_func_exit(void*, void*) { }
