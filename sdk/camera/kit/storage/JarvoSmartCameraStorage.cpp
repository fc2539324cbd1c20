/*
 * Reads a storage's status and capacity through data points and runs its format as a small state
 * machine. format() writes the format point and parks the caller's blocks in members once that
 * write succeeds; poll() then queries the state point, rescheduling itself by timer until finish()
 * clears the run and calls the success or failure block. m_formatting spans that whole run and
 * keeps a second one out. The format's callbacks hold the object weakly, so dropping the last
 * owner ends the polling.
 */
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"

#include <cstdint>
#include <optional>

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

NSError storageError(JarvoSmartCameraStorageError code, std::string message)
{
    return NSError::errorWithDomain(JarvoSmartCameraStorageErrorDomain, code, std::move(message));
}

// A whole count of kilobytes: digits alone, within what a number holds. A
// sign or a stray letter would otherwise read as some other size.
std::optional<std::int64_t> kilobytes(const std::string& part)
{
    if (part.empty())
        return std::nullopt;
    std::int64_t n = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Tested before multiplying, since signed overflow is undefined: with n at
        // 922337203685477580 a 7 still fits and gives INT64_MAX, while an 8 is refused.
        if (n > (INT64_MAX - (c - '0')) / 10)
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

// Instances must be owned by a shared_ptr: without one weak_from_this is empty, and the polling of
// a format would never start.
std::shared_ptr<JarvoSmartCameraStorage> JarvoSmartCameraStorage::make(std::shared_ptr<JarvoSmartCameraDPManager> dp,
    Points points)
{
    return std::shared_ptr<JarvoSmartCameraStorage>(new JarvoSmartCameraStorage(std::move(dp), points));
}

JarvoSmartCameraStorage::JarvoSmartCameraStorage(std::shared_ptr<JarvoSmartCameraDPManager> dp, Points points)
    : m_dp(std::move(dp))
    , m_points(points)
{
}

Value JarvoSmartCameraStorage::capacityOf(const Value& text)
{
    std::string s = text.stringValue();
    std::vector<std::string> parts;
    std::size_t at = 0;
    // Splits on every bar and keeps empty parts: "100|40|60" gives three numbers, "100||60" three
    // parts with an empty middle that kilobytes refuses, and "100|40" only two. The last two yield
    // an empty dictionary.
    while (true) {
        std::size_t bar = s.find('|', at);
        parts.push_back(s.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
    if (parts.size() != 3)
        return Value::dict({});
    auto total = kilobytes(parts[0]), used = kilobytes(parts[1]), free = kilobytes(parts[2]);
    if (!total || !used || !free)
        return Value::dict({});
    return Value::dict({ { "totalSpace", Value(*total) }, { "usedSpace", Value(*used) }, { "freeSpace", Value(*free) } });
}

// Supported 3 and current 2 share a bit, so the answer is true; supported 1 and current 2 give 0,
// so false. A device without the supported point counts as supporting nothing.
bool JarvoSmartCameraStorage::existStorageDevice() const
{
    std::uint64_t supported = m_dp->isSupportDPCode(JarvoSmartCameraSupportStorageDPCode)
        ? std::uint64_t(m_dp->valueForDPCode(JarvoSmartCameraSupportStorageDPCode).intValue())
        : 0;
    if (!m_dp->isSupportDPCode(JarvoSmartCameraCurrentStorageDPCode))
        return false;
    return (supported & std::uint64_t(m_dp->valueForDPCode(JarvoSmartCameraCurrentStorageDPCode).intValue())) != 0;
}

void JarvoSmartCameraStorage::requestStatus(std::function<void(unsigned)> success, Failure failure)
{
    m_dp->valueForDPCode(
        m_points.status, [success](const Value& v) { if (success) success(unsigned(v.intValue())); }, std::move(failure));
}

void JarvoSmartCameraStorage::getStorageInfo(std::function<void(const Value&)> success, Failure failure)
{
    m_dp->valueForDPCode(
        m_points.capacity, [success](const Value& v) { if (success) success(capacityOf(v)); }, std::move(failure));
}

void JarvoSmartCameraStorage::writeCode(JarvoSmartCameraDPManager& dp, const Value& value, const std::string& code,
    Success success, Failure failure)
{
    dp.setValue_forDPCode(value, code, [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JarvoSmartCameraStorage::writeId(JarvoSmartCameraDPManager& dp, const Value& value, const std::string& id,
    Success success, Failure failure)
{
    dp.setValue_forDP(value, id, [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JarvoSmartCameraStorage::unMount(Success success, Failure failure)
{
    writeCode(*m_dp, Value(true), m_points.unmount, std::move(success), std::move(failure));
}

void JarvoSmartCameraStorage::format(Success success, Failure failure, Progress progress)
{
    if (m_formatting) {
        // Answered through the main queue rather than inside this call; the running format keeps
        // its own blocks.
        if (failure)
            DispatchQueue::main()->async([failure] {
                failure(storageError(JarvoSmartCameraStorageErrorFormatBusy, jv_localized("ipc_errmsg_sd_format_busy")));
            });
        return;
    }
    std::weak_ptr<JarvoSmartCameraStorage> weak = weak_from_this();
    // Set before the write goes out, so a second call made while the device has yet to answer is
    // refused too.
    m_formatting = true;
    m_dp->setValue_forDPCode(
        Value(true), m_points.format,
        [weak, success, failure, progress](const Value&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_formatSuccess = success;
            self->m_formatFailure = failure;
            self->m_formatProgress = progress;
            self->poll();
        },
        [weak, failure](const NSError& error) {
            // The flag drops first, so the failure block may start a new format.
            if (auto self = weak.lock())
                self->m_formatting = false;
            if (failure)
                failure(error);
        });
}

void JarvoSmartCameraStorage::poll()
{
    std::weak_ptr<JarvoSmartCameraStorage> weak = weak_from_this();
    m_dp->valueForDPCode(
        m_points.formatState, kStateQueryLimit,
        [weak](const Value& value) {
            // An answer that arrives after finish has ended the run is dropped.
            auto self = weak.lock();
            if (!self || !self->m_formatting)
                return;
            std::int64_t state = value.intValue();
            // 100 is done, 0 to 99 is a percentage to report, and anything else is a failure: 45
            // reports 45 and looks again later, -1 ends the run with the format error.
            if (state == 100)
                return self->finish(std::nullopt);
            if (state < 0 || state > 99)
                return self->finish(
                    storageError(JarvoSmartCameraStorageErrorFormatFailed, jv_localized("ipc_errmsg_sd_format_failed")));
            if (self->m_formatProgress)
                self->m_formatProgress(int(state));
            // The next look in 2 s, on a timer: no thread waits meanwhile.
            self->m_timer = NSTimer::scheduledTimer(kPollInterval, false, [weak] {
                if (auto self = weak.lock())
                    self->poll();
            });
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->finish(error);
        });
}

void JarvoSmartCameraStorage::finish(std::optional<NSError> error)
{
    m_formatting = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    // The blocks leave the members before either runs: one that calls format() again begins a new
    // run, whose state must not be wiped by clearing done afterwards.
    auto success = std::exchange(m_formatSuccess, {});
    auto failure = std::exchange(m_formatFailure, {});
    m_formatProgress = {};
    if (error) {
        if (failure)
            failure(*error);
    } else if (success) {
        success();
    }
}
