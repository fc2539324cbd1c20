/*
 * Both readers check a fixed header, unpack the block that follows and return nullopt at the first
 * check that fails. The block must end exactly where the file ends and unpack to exactly the
 * declared size. A map's block starts after a room table of varying length, so that table has to
 * be walked first; a route's block starts at byte 20.
 */
#pragma once
// Reads the robot's map and route files as docs/protocols.md (64.6) lays
// them out, for tests: the header fields, the room table and the cells or
// points of the one LZ4 block.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "sdk/sweeper/JVSweeperLZ4.h"

struct RobotLayout {
    int width { 0 }, height { 0 }, resolution { 0 };
    int chargerX { 0 }, chargerY { 0 }, robotX { 0 }, robotY { 0 };
    struct Room {
        int id;
        int coverage;
        std::string name;
    };
    std::vector<Room> rooms;
    // One byte per cell, so a 3 by 2 map holds 6.
    Bytes cells;
};

// Low byte first: 0x34 0x12 reads as 0x1234. Neither helper checks bounds, so callers test the
// size beforehand.
inline unsigned robotU16(const Bytes& b, std::size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; }
inline std::uint32_t robotU32(const Bytes& b, std::size_t at) { return robotU16(b, at) | std::uint32_t(robotU16(b, at + 2)) << 16; }

inline std::optional<RobotLayout> readRobotLayout(const Bytes& file)
{
    // The size test comes first because the others read bytes 0 to 4.
    if (file.size() < 22 || std::string(file.begin(), file.begin() + 4) != "KVLM" || file[4] != 1)
        return std::nullopt;
    RobotLayout out;
    out.width = int(robotU16(file, 6));
    out.height = int(robotU16(file, 8));
    out.resolution = int(robotU16(file, 10));
    out.chargerX = int(robotU16(file, 12));
    out.chargerY = int(robotU16(file, 14));
    out.robotX = int(robotU16(file, 16));
    out.robotY = int(robotU16(file, 18));
    std::size_t at = 20;
    for (int i = 0; i < file[5]; ++i) {
        // A room is id, coverage, name length, then the name. The first test makes the length byte
        // readable for the second. A 5-byte name takes 8 bytes, moving at from 20 to 28.
        if (at + 3 > file.size() || at + 3 + file[at + 2] > file.size())
            return std::nullopt;
        out.rooms.push_back({ file[at], file[at + 1],
            std::string(file.begin() + long(at) + 3, file.begin() + long(at) + 3 + file[at + 2]) });
        at += 3 + file[at + 2];
    }
    if (at + 8 > file.size())
        return std::nullopt;
    std::uint32_t raw = robotU32(file, at), packed = robotU32(file, at + 4);
    at += 8;
    // The unpacked size must match the header's width times height.
    if (at + packed != file.size() || raw != std::uint32_t(out.width * out.height))
        return std::nullopt;
    auto cells = jv_decompressLZ4WithLength(Bytes(file.begin() + long(at), file.end()), raw);
    if (!cells || cells->size() != raw)
        return std::nullopt;
    out.cells = std::move(*cells);
    return out;
}

// The route's cells, in the order driven.
inline std::optional<std::vector<std::pair<int, int>>> readRobotRoute(const Bytes& file)
{
    if (file.size() < 20 || std::string(file.begin(), file.begin() + 4) != "KVRT" || file[4] != 1)
        return std::nullopt;
    std::uint32_t count = robotU32(file, 8), raw = robotU32(file, 12), packed = robotU32(file, 16);
    // A point is two 16-bit numbers, so 3 points need raw to be 12.
    if (raw != count * 4 || 20 + packed != file.size())
        return std::nullopt;
    auto points = jv_decompressLZ4WithLength(Bytes(file.begin() + 20, file.end()), raw);
    if (!points || points->size() != raw)
        return std::nullopt;
    std::vector<std::pair<int, int>> out;
    // raw is a multiple of four by now, so i + 3 stays inside the block.
    for (std::size_t i = 0; i < points->size(); i += 4)
        out.emplace_back(int(robotU16(*points, i)), int(robotU16(*points, i + 2)));
    return out;
}
