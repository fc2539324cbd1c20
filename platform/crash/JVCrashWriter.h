#pragma once
// JVCrashWriter: JSON written straight into a file descriptor without
// allocating, so a signal handler can use it. Texts are escaped; numbers
// are written in decimal or as "0x" hex text. The caller opens and closes
// objects and arrays in order; commas are placed for it.
//
//   JVCrashWriter w(fd);
//   w.beginObject(); w.key("signal"); w.number(11); w.endObject(); w.flush();
//
// Thread-safety: one writer per thread; every operation is
// async-signal-safe (write(2) only).

#include <cstddef>
#include <cstdint>

class JVCrashWriter {
public:
    explicit JVCrashWriter(int fd) : m_fd(fd) {}
    ~JVCrashWriter() { flush(); }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const char* name);
    void string(const char* text);
    void string(const char* text, std::size_t length);
    void number(std::int64_t value);
    void hex(std::uintptr_t value);
    void boolean(bool value);
    void flush();
    bool failed() const { return m_failed; }

private:
    void raw(const char* text, std::size_t length);
    void raw(char c) { raw(&c, 1); }
    void comma();

    int m_fd;
    char m_buffer[1024];
    std::size_t m_used { 0 };
    // One bit per nesting level: whether a value was written at it.
    std::uint64_t m_hasValue { 0 };
    int m_depth { 0 };
    bool m_afterKey { false };
    bool m_failed { false };
};
