#pragma once
// Subpackages: how one frame crosses the radio in writes and notifications
// of at most 20 bytes. Each subpackage starts with its number (a varint,
// 7 bits a byte, low bits first); subpackage 0 then carries the frame's
// total length (a varint) and one byte of frame type × 16 + sequence
// nibble; the rest of each subpackage is frame bytes. docs/protocols.md 26.3.
//
//   JVBLESubpackageEncoder enc(frame, /*type*/ 0, seq);
//   while (auto sub = enc.next()) write(*sub);
//
//   JVBLESubpackageDecoder dec;
//   switch (dec.decode(sub)) { case JVBLESubpackageDecoder::Complete: use(dec.frame()); ... }
//
// The design's C functions (trsmitr_send_pkg_encode, sec_trsmitr_recv_pkg_decode
// and their helpers) are these two classes; decode() answers their codes.
//
// Thread-safety: none; one encoder per frame, one decoder per link.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"

namespace JVBLESubpackage {
inline constexpr std::size_t kMaxSubpackage = 20;
// The largest frame the kit sends or accepts.
inline constexpr std::size_t kMaxFrame = 4096;
// A varint of up to this many bytes.
inline constexpr std::size_t kMaxVarint = 4;

void appendVarint(Bytes& out, std::uint32_t value);
// Reads a varint at `at`, moving `at` past it; nullopt when cut short or
// longer than kMaxVarint bytes.
std::optional<std::uint32_t> readVarint(const std::uint8_t* data, std::size_t size, std::size_t& at);
}

class JVBLESubpackageEncoder {
public:
    enum Code { Done = 0, More = 3, Error = 1 };

    // `type` and `sequence` take their low four bits.
    JVBLESubpackageEncoder(Bytes frame, std::uint8_t type, std::uint8_t sequence);

    // trsmitr_send_pkg_encode: makes the next subpackage; More while more
    // follow, Done after the last, Error for an empty or too long frame.
    Code encode();
    const Bytes& subpackage() const { return m_sub; }
    // encode() + subpackage() in one: nullopt after the last or on error.
    std::optional<Bytes> next();
    std::size_t count() const;

private:
    Bytes m_frame;
    std::uint8_t m_header { 0 };
    std::uint32_t m_number { 0 };
    std::size_t m_offset { 0 };
    bool m_finished { false };
    Bytes m_sub;
};

class JVBLESubpackageDecoder {
public:
    enum Code {
        Complete = 0,
        BadArgument = 1,
        LengthTooLarge = 2,
        MoreToCome = 3,
        OutOfOrder = 4,
    };

    // sec_trsmitr_recv_pkg_decode. A repeat of the previous number answers
    // MoreToCome and leaves the last payload as it was; subpackage 0 always
    // starts a new frame.
    Code decode(const std::uint8_t* data, std::size_t size);
    Code decode(const Bytes& sub) { return decode(sub.data(), sub.size()); }

    // The frame once decode() answered Complete.
    const Bytes& frame() const { return m_frame; }
    std::uint8_t type() const { return m_header >> 4; }
    std::uint8_t sequence() const { return m_header & 0x0F; }
    // The payload of the subpackage just taken.
    const Bytes& subpackagePayload() const { return m_payload; }
    // sec_trsmitr_init.
    void reset();

private:
    Bytes m_frame;
    Bytes m_payload;
    std::uint32_t m_total { 0 };
    std::uint8_t m_header { 0 };
    std::optional<std::uint32_t> m_last;
    bool m_inFrame { false };
};
