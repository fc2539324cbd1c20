#pragma once
// JVBLEMeshCommand: one instruction to a node or group of the proprietary
// mesh: a command type (170-191, which picks the opcode), a destination, the
// product category code and up to ten parameter bytes. It renders as the
// link frame the logged-in node relays, or as the gateway's text form.
//
// Link frame (plain, before the channel encrypts it):
//   0-2 sequence S0 S1 S2 | 3-4 00 00 | 5-6 destination | 7 opcode |
//   8-9 pcc (high first) | 10.. parameters (0-10 bytes)
// A node address n × 256 goes high byte first, a group address low byte
// first, so the link always carries n 00 for node n and 01 80 for 0x8001.
// The gateway form drops sequence and the two zero bytes:
//   "01 00 e3 0108 00" kicks node 1 out.
//
//   JVBLEMeshCommand c;
//   c.commandType = 176; c.address = 0x0500; c.pcc = "0001"; c.dataParams = { "01" };
//   Bytes frame = c.command();   // takes the next sequence number
//
// S0 and S1 are drawn once per process from the secure generator, S2
// counts 1..253 and wraps to 1.
//
// Thread-safety: a command is a value; the process-wide sequence is taken
// under a lock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

class JVBLEMeshCommand {
public:
    bool isGroup { false };
    std::uint32_t address { 0 };
    std::uint64_t commandType { 0 };
    std::string pcc;
    std::vector<std::string> dataParams;
    std::string logDescription;

    // The link frame; takes the next sequence number.
    Bytes command() const;
    // The gateway's text form; no sequence.
    std::string raw() const;
    // The opcode as two hex digits; nullopt outside 170-191.
    std::optional<std::string> commandString() const;
    static std::optional<std::uint8_t> opcodeOf(std::uint64_t commandType);
    // The plain link frame's length, without taking a sequence number.
    std::size_t frameLength() const;

    // Tests: the sequence as the next command will take it.
    static void setSequenceForTesting(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2);
    static void resetSequenceForTesting();

private:
    std::string destination() const;
    std::string paramsText() const;
};
