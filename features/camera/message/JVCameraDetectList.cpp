/*
 * Fetches pages of messages for one time window and code filter, and keeps them with their edit
 * marks in one row vector. A day or code change takes the same first-page path, which empties the
 * rows at once and refills them when the answer comes; later pages are appended. A page request
 * takes a new generation number, and its answer is applied only while that number is the latest.
 * Deletions run outside this numbering and drop rows by id. The callbacks hold the list weakly, so
 * a shared_ptr must own it before a request is made.
 */
#include "features/camera/message/JVCameraDetectList.h"

#include <algorithm>
#include <set>

#include "platform/foundation/NSCalendar.h"

namespace {

void call(const JVCameraDetectList::Complete& done, const std::optional<NSError>& error = std::nullopt)
{
    if (done)
        done(error);
}

NSError staleError()
{
    return NSError("JVCameraDetectList", JVCameraDetectList::kStaleCode, "replaced by a newer request");
}

} // namespace

JVCameraDetectList::JVCameraDetectList(std::string devId)
    : m_devId(std::move(devId))
    , m_service(JVCameraDetectService::initWithDeviceId(m_devId))
{
}

std::pair<std::int64_t, std::int64_t> JVCameraDetectList::dayWindow(long year, long month, long day)
{
    NSCalendar calendar = NSCalendar::currentCalendar();
    NSDateComponents parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    auto start = calendar.dateFromComponents(parts);
    if (!start)
        return { 0, 0 };
    // The next midnight comes from the calendar, not from adding 86400, so a 23-hour day at a
    // clock change ends at start + 82799. The fixed 86399 serves only when the calendar gives no
    // next day.
    auto next = calendar.dateByAddingUnit(NSCalendarUnitDay, 1, *start);
    auto s = std::int64_t(start->timeIntervalSince1970());
    return { s, next ? std::int64_t(next->timeIntervalSince1970()) - 1 : s + 86399 };
}

void JVCameraDetectList::loadDay(long year, long month, long day, Complete done)
{
    auto [start, end] = dayWindow(year, month, day);
    m_start = start;
    m_end = end;
    loadFirstPage(std::move(done));
}

void JVCameraDetectList::chooseCodes(std::vector<std::string> codes, Complete done)
{
    m_codes = std::move(codes);
    loadFirstPage(std::move(done));
}

void JVCameraDetectList::loadFirstPage(Complete done)
{
    // Reset before the request is sent, so a caller can redraw an empty list as soon as this
    // returns.
    m_offset = 0;
    m_rows.clear();
    m_mayHaveMore = false;
    std::uint64_t generation = ++m_generation;
    std::weak_ptr<JVCameraDetectList> weak = weak_from_this();
    m_service->requestDetectTypeEventWithMsgCodes(m_codes, double(m_start), double(m_end), 0, kPageSize,
        [weak, generation, done](std::optional<std::vector<JVCameraMessageListModel>> answer) {
            auto self = weak.lock();
            if (!self || generation != self->m_generation) {
                // A list already destroyed also answers with the stale error, so the block is
                // called either way.
                call(done, staleError());
                return;
            }
            auto page = answer.value_or(std::vector<JVCameraMessageListModel> {});
            // A full page is only a hint: exactly 20 messages still give true, and the next page
            // then comes back empty and sets it to false.
            self->m_mayHaveMore = long(page.size()) >= kPageSize;
            for (auto& message : page) {
                // The answer may arrive while edit mode is on, so the rows then take the unticked
                // mark.
                message.rightIconType = self->m_editing ? 1 : 0;
                self->m_rows.push_back(std::move(message));
            }
            call(done);
        },
        [weak, generation, done](const NSError& error) {
            auto self = weak.lock();
            call(done, self && generation == self->m_generation ? error : staleError());
        });
}

void JVCameraDetectList::loadMore(Complete done)
{
    // Edit mode holds the list as it is.
    if (m_editing) {
        call(done);
        return;
    }
    // Worked out here but stored only with a usable answer: from offset 20, a failed request for
    // 40 leaves 20, and the next call asks for 40 again.
    long offset = m_offset + kPageSize;
    std::uint64_t generation = ++m_generation;
    std::weak_ptr<JVCameraDetectList> weak = weak_from_this();
    m_service->requestDetectTypeEventWithMsgCodes(m_codes, double(m_start), double(m_end), offset, kPageSize,
        [weak, generation, offset, done](std::optional<std::vector<JVCameraMessageListModel>> answer) {
            auto self = weak.lock();
            if (!self || generation != self->m_generation) {
                call(done, staleError());
                return;
            }
            // An answer without a list changes nothing.
            if (!answer) {
                call(done);
                return;
            }
            self->m_offset = offset;
            self->m_mayHaveMore = long(answer->size()) >= kPageSize;
            for (auto& message : *answer)
                self->m_rows.push_back(std::move(message));
            call(done);
        },
        [weak, generation, done](const NSError& error) {
            auto self = weak.lock();
            call(done, self && generation == self->m_generation ? error : staleError());
        });
}

void JVCameraDetectList::setEditing(bool editing)
{
    // The marks are 0 outside edit mode, 1 for unticked and 2 for ticked; selectedCount and
    // deleteSelected look for 2. Either way a switch of mode wipes earlier ticks.
    m_editing = editing;
    for (auto& row : m_rows)
        row.rightIconType = editing ? 1 : 0;
}

void JVCameraDetectList::selectAll(bool selected)
{
    if (!m_editing)
        return;
    for (auto& row : m_rows)
        row.rightIconType = selected ? 2 : 1;
}

void JVCameraDetectList::toggleRow(std::size_t index)
{
    if (!m_editing || index >= m_rows.size())
        return;
    m_rows[index].rightIconType = m_rows[index].rightIconType == 2 ? 1 : 2;
}

std::size_t JVCameraDetectList::selectedCount() const
{
    return std::size_t(std::count_if(m_rows.begin(), m_rows.end(), [](const auto& r) { return r.rightIconType == 2; }));
}

void JVCameraDetectList::deleteSelected(Complete done)
{
    std::vector<std::string> ids;
    // Ticked rows without an id are left out, as the removal names messages by id alone.
    for (const auto& row : m_rows)
        if (row.rightIconType == 2 && !row.msgId.empty())
            ids.push_back(row.msgId);
    remove(std::move(ids), std::move(done));
}

void JVCameraDetectList::deleteMessage(const std::string& msgId, Complete done)
{
    remove({ msgId }, std::move(done));
}

void JVCameraDetectList::remove(std::vector<std::string> ids, Complete done)
{
    if (ids.empty()) {
        call(done);
        return;
    }
    std::weak_ptr<JVCameraDetectList> weak = weak_from_this();
    m_service->deleteWithEventIdArray(ids,
        [weak, ids, done] {
            if (auto self = weak.lock()) {
                // Rows are matched by id, not position, so this still fits if another page or day
                // was loaded while the removal ran.
                std::set<std::string> gone(ids.begin(), ids.end());
                std::erase_if(self->m_rows, [&](const auto& row) { return gone.count(row.msgId) > 0; });
            }
            call(done);
        },
        [done](const NSError& error) { call(done, error); });
}
