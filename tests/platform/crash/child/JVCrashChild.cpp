// A program that installs the crash reporter and then fails the way its
// second argument says: "null" (a write through a null pointer), "abort",
// "throw" (an exception nobody catches), or "user" (a reported exception,
// then a normal exit). A second thread waits in jvChildParked meanwhile,
// so the report must show it too.

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/crash/JVCrashReporter.h"

extern "C" {

__attribute__((noinline)) void jvChildNullWrite()
{
    // A field of a null record: the sanitizer's null check lets it reach
    // the memory, which then faults.
    volatile int* p = reinterpret_cast<volatile int*>(std::uintptr_t(8));
    *p = 1;
}

__attribute__((noinline)) void jvChildAbort()
{
    std::abort();
}

__attribute__((noinline)) void jvChildParked(int fd, int told)
{
    // Told from here, so the thread is in this function from then on.
    (void)!write(told, "r", 1);
    char c;
    // Never answered: the program ends first.
    (void)!read(fd, &c, 1);
    asm volatile("" ::: "memory");
}

__attribute__((noinline)) void jvChildThrow()
{
    throw std::runtime_error("nobody catches this");
}

}

int main(int argc, char** argv)
{
    if (argc < 3 || !JVCrashReporter::install(argv[1]))
        return 2;
    JVCrashReporter::setUserValue("vc", "CrashPage");
    int park[2], ready[2];
    if (pipe(park) != 0 || pipe(ready) != 0)
        return 2;
    std::thread([fd = park[0], told = ready[1]] { jvChildParked(fd, told); }).detach();
    char c;
    if (read(ready[0], &c, 1) != 1)
        return 2;
    std::string mode = argv[2];
    if (mode == "null")
        jvChildNullWrite();
    else if (mode == "abort")
        jvChildAbort();
    else if (mode == "throw")
        jvChildThrow();
    else if (mode == "user")
        return JVCrashReporter::reportUserException("JarvoSmart_Error", "caught", {}, true) ? 0 : 3;
    return 1;
}
