#pragma once
// The bodies the camera link carries once a session is up (all sealed):
//
//   Control  u16be id | u8 kind (0 request, 1 answer, 2 event) | JSON object
//   Video    u32be frame | u64be time ms | u8 flags | u16be index | u16be count | bytes
//   Audio    u64be time ms | one Opus packet           (camera to client)
//   Talk     u64be time ms | one Opus packet           (client to camera)
//
// A control request is sent again until its answer (same id) comes; the
// camera answers a repeated id with its first answer.

#include <cstdint>
#include <span>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

struct JVLinkControl {
    // Working: the camera has the request in hand and answers it later (a
    // slow op); the client stops sending it again and waits longer.
    enum class Kind : std::uint8_t { Request = 0, Answer = 1, Event = 2, Working = 3 };
    std::uint16_t id { 0 };
    Kind kind { Kind::Request };
    Value message;

    Bytes encode() const;
    static Result<JVLinkControl> parse(std::span<const std::uint8_t> body);
};

struct JVLinkVideoFragment {
    enum Flags : std::uint8_t { KeyFrame = 1, Playback = 2 };
    static constexpr std::size_t kHeaderSize = 17;
    // Payload bytes per fragment: a sealed packet stays under 1,400 bytes.
    static constexpr std::size_t kMaxPayload = 1200;

    std::uint32_t frame { 0 };
    std::uint64_t timeMs { 0 };
    std::uint8_t flags { 0 };
    std::uint16_t index { 0 };
    std::uint16_t count { 1 };
    Bytes payload;

    Bytes encode() const;
    static Result<JVLinkVideoFragment> parse(std::span<const std::uint8_t> body);
};

struct JVLinkAudioPacket {
    std::uint64_t timeMs { 0 };
    Bytes opus;

    Bytes encode() const;
    static Result<JVLinkAudioPacket> parse(std::span<const std::uint8_t> body);
};
