#pragma once
// JVFileLogSink: the logger that appends formatted lines to the current
// log file of a JVLogFileManager, one line per record.
//
// It starts a new file when the current one reaches the manager's maximum
// size, is older than its rolling frequency, or has been deleted (the
// upload removes files it has sent); after each new file the manager drops
// the oldest files. At start it goes on with the newest existing file when
// that one is still usable. Each line reaches the operating system before
// logMessage() returns, so a crash of the app loses no line. What it takes
// in a minute is bounded too (JVLogBurstLimit): repeats are folded into a
// count line, and past the minute's bytes lines are left out and counted;
// the files' size and count bound the rest.
//
// Thread-safety: safe from any thread; lines are written one at a time.

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/log/JVLogBurstLimit.h"
#include "foundation/log/JVLogFileManager.h"
#include "foundation/log/JVLogSink.h"

class JVFileLogSink : public JVLogSink {
public:
    explicit JVFileLogSink(std::shared_ptr<JVLogFileManager> manager);
    ~JVFileLogSink() override;

    const std::shared_ptr<JVLogFileManager>& logFileManager() const { return m_manager; }

    void logMessage(const JVLogRecord& record) override;
    void flush() override;
    // The next line goes to a new file.
    void rollLogFile();
    // The file being written, if one is open.
    std::optional<std::string> currentLogFilePath() const;
    // Bytes of lines a minute may take (JVLogBurstLimit).
    void setBytesPerMinute(std::uint64_t bytes);

private:
    bool ensureFile();
    void writeLine(const std::shared_ptr<JVLogFormatter>& formatter, const JVLogRecord& record);
    void closeFile();

    std::shared_ptr<JVLogFileManager> m_manager;
    mutable std::mutex m_lock;
    std::FILE* m_file { nullptr };
    JVLogFileInfo m_current;
    JVLogBurstLimit m_burstLimit;
    bool m_triedReuse { false };
};
