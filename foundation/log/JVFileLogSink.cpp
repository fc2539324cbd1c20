/*
 * Appends log lines to a file chosen through the file manager. A record first passes the burst
 * limit, which may add notes or fold it; each admitted record is then formatted, checked against
 * the byte budget and written to a file that ensureFile has made ready. One lock covers the open
 * file, its tracked size and the burst limit, so the private helpers expect it to be held.
 */
#include "foundation/log/JVFileLogSink.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/Dispatch.h"

JVFileLogSink::JVFileLogSink(std::shared_ptr<JVLogFileManager> manager)
    : m_manager(std::move(manager))
{
}

JVFileLogSink::~JVFileLogSink()
{
    closeFile();
}

void JVFileLogSink::closeFile()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool JVFileLogSink::ensureFile()
{
    // Wall time, because a file's creation date is read as seconds since 1970; the burst limit
    // uses monotonic time instead.
    double now = Clock::current().wallNow();
    auto usable = [&](const JVLogFileInfo& info) {
        return info.fileSize < m_manager->maximumFileSize() && now - info.creationDate < m_manager->rollingFrequency();
    };
    if (m_file) {
        std::error_code ec;
        if (usable(m_current) && std::filesystem::exists(m_current.filePath, ec))
            return true;
        closeFile();
    }
    if (!m_triedReuse) {
        // Set before the attempt, so an existing file is considered once per sink; later files are
        // new ones.
        m_triedReuse = true;
        auto infos = m_manager->sortedLogFileInfos();
        if (!infos.empty() && usable(infos.front())) {
            if ((m_file = std::fopen(infos.front().filePath.c_str(), "ab"))) {
                m_current = infos.front();
                return true;
            }
        }
    }
    auto created = m_manager->createNewLogFile();
    if (!created)
        return false;
    m_file = std::fopen(created->filePath.c_str(), "ab");
    if (!m_file)
        return false;
    m_current = *created;
    // The new file's path is passed so that the clean-up spares it even when the limits are
    // exceeded.
    m_manager->deleteOldLogFiles(m_current.filePath);
    return true;
}

void JVFileLogSink::logMessage(const JVLogRecord& record)
{
    auto formatter = logFormatter();
    std::lock_guard lock(m_lock);
    for (const auto& admitted : m_burstLimit.admit(record, Clock::current().monotonicNow()))
        writeLine(formatter, admitted);
}

void JVFileLogSink::writeLine(const std::shared_ptr<JVLogFormatter>& formatter, const JVLogRecord& record)
{
    std::optional<std::string> line = formatter ? formatter->formatLogMessage(record) : record.message;
    if (!line)
        return;
    line->push_back('\n');
    // Checked before ensureFile, so a line that is left out does not open or create a file.
    if (!m_burstLimit.fits(record, line->size())) {
        m_burstLimit.leftOut(line->size());
        return;
    }
    if (!ensureFile())
        return;
    std::size_t written = std::fwrite(line->data(), 1, line->size(), m_file);
    std::fflush(m_file);
    m_burstLimit.wrote(written);
    // The size is tracked here rather than read from disk; a full file is closed at once and the
    // next line starts another.
    m_current.fileSize += written;
    if (m_current.fileSize >= m_manager->maximumFileSize())
        closeFile();
}

void JVFileLogSink::flush()
{
    auto formatter = logFormatter();
    std::lock_guard lock(m_lock);
    if (auto note = m_burstLimit.pendingNote())
        writeLine(formatter, *note);
    if (m_file)
        std::fflush(m_file);
}

void JVFileLogSink::setBytesPerMinute(std::uint64_t bytes)
{
    std::lock_guard lock(m_lock);
    m_burstLimit.setBytesPerMinute(bytes);
}

void JVFileLogSink::rollLogFile()
{
    std::lock_guard lock(m_lock);
    closeFile();
    // Without this, a roll before the first line would let ensureFile reopen the newest existing
    // file.
    m_triedReuse = true;
}

std::optional<std::string> JVFileLogSink::currentLogFilePath() const
{
    std::lock_guard lock(m_lock);
    if (!m_file)
        return std::nullopt;
    return m_current.filePath;
}
