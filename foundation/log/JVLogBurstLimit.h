#pragma once
// JVLogBurstLimit: what a log file takes in a minute of a bad day. A line
// that repeats the one before (same severity, module and text) within a
// minute of the last one written is folded: counted, and said once as
// "... repeated N more times" before the next other line (or at flush).
// Past the byte budget of a minute the lines are left out and counted, and
// the first line of the next minute says how many went; that note and the
// repeat notes are records of their own, formatted like any other.
//
//   JVLogBurstLimit limit;
//   for (auto& r : limit.admit(record, now)) {           // notes first
//       std::string line = format(r);
//       if (limit.fits(r, line.size())) { write(line); limit.wrote(line.size()); }
//       else limit.leftOut(line.size());
//   }
//
// Thread-safety: none; its sink calls it under its own lock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log/JVLogRecord.h"

class JVLogBurstLimit {
public:
    static constexpr double kWindowSeconds = 60;
    static constexpr std::uint64_t kDefaultBytesPerMinute = 128u << 10;

    explicit JVLogBurstLimit(std::uint64_t bytesPerMinute = kDefaultBytesPerMinute)
        : m_budget(bytesPerMinute)
    {
    }

    std::uint64_t bytesPerMinute() const { return m_budget; }
    void setBytesPerMinute(std::uint64_t bytes) { m_budget = bytes; }

    // The records to try to write for `record`, in order: the notes it
    // brings out, then the record itself unless it was folded. `now` is
    // monotonic seconds.
    std::vector<JVLogRecord> admit(const JVLogRecord& record, double now);
    // Whether a line of `bytes` fits this minute's budget; the note of what
    // the minute before left out always fits, so it is always said.
    bool fits(const JVLogRecord& record, std::size_t bytes) const;
    void wrote(std::size_t bytes) { m_windowBytes += bytes; }
    void leftOut(std::size_t bytes);
    // The repeat note still owed, for a flush.
    std::optional<JVLogRecord> pendingNote();

private:
    struct Key {
        JVLogFlag flag { JVLogFlagDebug };
        std::string module;
        std::string message;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const JVLogRecord& record);
    JVLogRecord note(const JVLogRecord& like, std::string text) const;


    std::uint64_t m_budget;
    std::optional<Key> m_last;
    JVLogRecord m_lastRecord;
    // When the last line of the repeated text was let through.
    double m_lastShown { 0 };
    std::size_t m_repeats { 0 };
    double m_windowStart { 0 };
    bool m_windowOpen { false };
    std::uint64_t m_windowBytes { 0 };
    std::size_t m_droppedLines { 0 };
    std::uint64_t m_droppedBytes { 0 };
};
