/*
 * Decides which records a log file gets, holding back repeats and lines beyond a byte budget. The
 * caller passes each record to admit, asks fits about each formatted line, then reports it with
 * wrote or leftOut; the next window's note and budget depend on those reports.
 */
#include "foundation/log/JVLogBurstLimit.h"

namespace {

// Marks the note of what a minute left out, which always goes through: one
// a minute at most.
constexpr const char* kLeftOutParam = "leftOutNote";

} // namespace

JVLogBurstLimit::Key JVLogBurstLimit::keyOf(const JVLogRecord& record)
{
    return Key { record.flag, record.params[kJVLogParamModule].stringValue(), record.message };
}

JVLogRecord JVLogBurstLimit::note(const JVLogRecord& like, std::string text) const
{
    JVLogRecord out;
    out.flag = like.flag;
    out.message = std::move(text);
    out.file = like.file;
    out.function = like.function;
    out.line = like.line;
    out.timestamp = like.timestamp;
    // The caller may set a parameter on the note, so it needs a dictionary even when the source
    // record has none.
    out.params = like.params.isDictionary() ? like.params : Value::dict();
    return out;
}

std::optional<JVLogRecord> JVLogBurstLimit::pendingNote()
{
    if (m_repeats == 0)
        return std::nullopt;
    std::size_t repeats = m_repeats;
    // Cleared as the note is made, so the same repeats are not told twice by a flush and the next
    // record.
    m_repeats = 0;
    return note(m_lastRecord,
        "(the line before was repeated " + std::to_string(repeats) + (repeats == 1 ? " more time)" : " more times)"));
}

std::vector<JVLogRecord> JVLogBurstLimit::admit(const JVLogRecord& record, double now)
{
    std::vector<JVLogRecord> out;
    Key key = keyOf(record);
    // Measured from the last line let through, which folded repeats do not move. A line shown at 0
    // s and repeated at 10 s and 59 s is folded twice; at 60 s the note says 2 and the line shows
    // again.
    bool repeat = m_last && *m_last == key && now - m_lastShown < kWindowSeconds;
    if (!repeat) {
        if (auto repeated = pendingNote())
            out.push_back(*repeated);
    }
    // A window opens with the first record after the last one ran out, not on the clock's minute.
    if (!m_windowOpen || now - m_windowStart >= kWindowSeconds) {
        if (m_droppedLines > 0) {
            JVLogRecord leftOut = note(record,
                "(" + std::to_string(m_droppedLines) + " lines, " + std::to_string(m_droppedBytes)
                    + " bytes, were left out of the minute before: the log takes at most "
                    + std::to_string(m_budget) + " bytes a minute)");
            leftOut.params.set(kLeftOutParam, true);
            out.push_back(std::move(leftOut));
        }
        m_windowOpen = true;
        m_windowStart = now;
        m_windowBytes = 0;
        m_droppedLines = 0;
        m_droppedBytes = 0;
    }
    if (repeat) {
        ++m_repeats;
        return out;
    }
    m_last = std::move(key);
    m_lastRecord = record;
    m_lastShown = now;
    out.push_back(record);
    return out;
}

bool JVLogBurstLimit::fits(const JVLogRecord& record, std::size_t bytes) const
{
    if (record.params[kLeftOutParam].boolValue())
        return true;
    // A line that fills the budget exactly still fits.
    return m_windowBytes + bytes <= m_budget;
}

void JVLogBurstLimit::leftOut(std::size_t bytes)
{
    ++m_droppedLines;
    m_droppedBytes += bytes;
}
