/*
 * Builds JSON in a fixed buffer inside the object and hands it to write(2) when the buffer fills
 * or flush() is called. Values, keys and opening brackets pass through comma(), which decides from
 * the after-key flag and the bit of the current depth whether a separator is due.
 */
#include "platform/crash/JVCrashWriter.h"

#include <unistd.h>

#include <cerrno>

void JVCrashWriter::raw(const char* text, std::size_t length)
{
    while (length > 0) {
        if (m_used == sizeof m_buffer)
            flush();
        std::size_t room = sizeof m_buffer - m_used;
        std::size_t n = length < room ? length : room;
        for (std::size_t i = 0; i < n; ++i)
            m_buffer[m_used + i] = text[i];
        m_used += n;
        text += n;
        length -= n;
    }
}

void JVCrashWriter::flush()
{
    std::size_t done = 0;
    while (done < m_used) {
        ssize_t n = ::write(m_fd, m_buffer + done, m_used - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Any other failure drops the rest of the buffer and stays recorded in m_failed. m_used is
        // still reset below, or raw() would find no room and loop forever.
        if (n <= 0) {
            m_failed = true;
            break;
        }
        done += std::size_t(n);
    }
    m_used = 0;
}

void JVCrashWriter::comma()
{
    // The value after a key takes no comma; key() already placed the one before the name.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    std::uint64_t bit = std::uint64_t(1) << (m_depth & 63);
    if (m_hasValue & bit)
        raw(',');
    m_hasValue |= bit;
}

void JVCrashWriter::beginObject()
{
    comma();
    raw('{');
    ++m_depth;
    // Clears what an earlier sibling left at this depth; otherwise the second inner array of
    // [[1],[2]] would begin with a comma.
    m_hasValue &= ~(std::uint64_t(1) << (m_depth & 63));
}

void JVCrashWriter::endObject()
{
    --m_depth;
    raw('}');
}

void JVCrashWriter::beginArray()
{
    comma();
    raw('[');
    ++m_depth;
    m_hasValue &= ~(std::uint64_t(1) << (m_depth & 63));
}

void JVCrashWriter::endArray()
{
    --m_depth;
    raw(']');
}

void JVCrashWriter::key(const char* name)
{
    // string() consumes the after-key flag through comma(), so the flag is set after it.
    string(name);
    raw(':');
    m_afterKey = true;
}

void JVCrashWriter::string(const char* text)
{
    std::size_t n = 0;
    // A null pointer is written as an empty string.
    while (text && text[n])
        ++n;
    string(text, n);
}

void JVCrashWriter::string(const char* text, std::size_t length)
{
    comma();
    raw('"');
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            raw('\\');
            raw(char(c));
        } else if (c < 0x20) {
            char esc[6] = { '\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15] };
            raw(esc, 6);
        } else {
            raw(char(c));
        }
    }
    raw('"');
}

void JVCrashWriter::number(std::int64_t value)
{
    comma();
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    // Negating as unsigned keeps the lowest int64 value free of signed overflow.
    std::uint64_t v = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        raw('-');
    while (n)
        raw(digits[--n]);
}

void JVCrashWriter::hex(std::uintptr_t value)
{
    comma();
    static const char kHex[] = "0123456789abcdef";
    char digits[2 + sizeof(value) * 2 + 2];
    int n = 0;
    digits[n++] = '"';
    digits[n++] = '0';
    digits[n++] = 'x';
    bool started = false;
    for (int shift = int(sizeof(value) * 8) - 4; shift >= 0; shift -= 4) {
        unsigned d = unsigned(value >> shift) & 15;
        // Leading zeros are skipped but the last digit is kept: 0 gives "0x0", 416 gives "0x1a0".
        if (d || started || shift == 0) {
            digits[n++] = kHex[d];
            started = true;
        }
    }
    digits[n++] = '"';
    raw(digits, std::size_t(n));
}

void JVCrashWriter::boolean(bool value)
{
    comma();
    if (value)
        raw("true", 4);
    else
        raw("false", 5);
}
