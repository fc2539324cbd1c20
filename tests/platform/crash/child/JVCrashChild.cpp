// A program that installs the crash reporter and then fails the way its
// second argument says: "null" (a write through a null pointer), "abort",
// "throw" (an exception nobody catches), or "user" (a reported exception,
// then a normal exit).

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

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
