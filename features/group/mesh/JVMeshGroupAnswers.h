#pragma once
// JVMeshGroupAnswers: the numbers and texts the mesh group editors work
// with, as pure functions so their edges are tested as tables: how a
// node's answer to a group change is judged, which failure code a reported
// status leaves, the default name of a new group, the question address of
// a membership query, and how local ids compare.
//
//   auto verdict = JVMeshGroupAnswers::judgeChangeFrame(hex, nodeAddress);
//   if (verdict && verdict->kind == JVMeshGroupAnswers::Kind::Failed) code = failureCode(verdict->status);
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace JVMeshGroupAnswers {

// Failure codes of a node in a run, as the failure view names them.
inline constexpr int kTimedOut = 1;
inline constexpr int kStatusTwo = 2;
inline constexpr int kGroupTableFull = 3;
inline constexpr int kFailed = 4;
// The node took the change but the cloud did not record it: the node and
// the cloud now disagree, which the user must be told apart from a refusal.
inline constexpr int kNotRecorded = 5;

// Proprietary mesh group addresses start here; SIG mesh ones 0x4000 higher.
inline constexpr std::int64_t kMeshBenchmark = 0x8001;
inline constexpr std::int64_t kSigMeshBenchmark = 0xC001;
inline constexpr std::int64_t kSigMeshOffset = 0x4000;

enum class Kind { Success, Failed, Undecided };
struct Verdict {
    Kind kind;
    std::int64_t status { 0 };
    bool operator==(const Verdict&) const = default;
};

// A gateway's raw answer to a group change (opcode d4, lower-case hex) for
// the node at `nodeAddress`; nothing when it is another node's or another
// opcode. A short or unreadable frame neither succeeds nor fails. Only a
// frame with the ff marker can succeed: its status 01 or ff; any other
// status fails with it, and an unmarked frame fails with status 0.
std::optional<Verdict> judgeChangeFrame(std::string_view hex, std::uint32_t nodeAddress);

// A member's raw answer to a membership question (opcode e1): group and
// node address, each two bytes low first; nothing when short, another
// opcode, or group 0 (older firmware that does not know the question).
std::optional<std::pair<std::uint32_t, std::uint32_t>> membershipFrame(std::string_view hex);

// The code stored for a reported status: 2 and 3 kept, anything else 4.
int failureCode(std::int64_t reported);

// The address a membership question is sent to: the group's bytes swapped.
std::uint32_t questionAddress(std::uint32_t group);

// The name offered for a new group: the flag and its number, counted from
// the benchmark; a SIG mesh group counts in steps of eight.
std::string defaultGroupName(std::int64_t address, std::int64_t benchmark, bool sigMesh, const std::string& flag);

// "%lx" of an address (0xC001 -> "c001"), as the cloud is told it.
std::string addressText(std::int64_t address);

// Two local ids given as hex text name the same address, whatever their
// case or leading zeros; text that is not hex names none.
bool sameLocalId(std::string_view a, std::string_view b);
std::optional<std::uint32_t> hexValue(std::string_view text);

} // namespace JVMeshGroupAnswers
