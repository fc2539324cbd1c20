#pragma once
// JVFaceRecordPager: the sightings a record page has received since its last
// reload, by day, and where the next page starts. A deletion moves the start
// back by as many records, so the next page begins where the cloud's
// shortened list continues and nothing is skipped.
//
//   pager.reset();
//   auto size = pager.add(answer, 0);           // a page's records, unmarked
//   footer->... (JVFaceRecordPager::morePagesAfter(*size))
//
// Thread-safety: main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/face/screens/JVFaceDayList.h"
#include "platform/foundation/Value.h"

template<class Record> class JVFaceRecordPager {
public:
    static constexpr std::uint64_t kPage = 30;
    using DayOf = std::function<std::string(const Record&)>;

    explicit JVFaceRecordPager(DayOf dayOf)
        : m_dayOf(std::move(dayOf))
    {
    }

    const JVFaceDayList<Record>& days() const { return m_days; }
    JVFaceDayList<Record>& days() { return m_days; }
    std::uint64_t offset() const { return m_offset; }
    // A full page may have more behind it.
    static bool morePagesAfter(std::size_t pageSize) { return pageSize >= kPage; }

    void reset()
    {
        m_offset = 0;
        m_days.clear();
    }
    // The page's size, or nothing when the answer holds no "datas" list.
    // Every element counts towards the offset; one that is no record joins no day.
    std::optional<std::size_t> add(const Value& answer, int mark)
    {
        if (!answer.isDictionary() || !answer["datas"].isArray())
            return std::nullopt;
        const auto& page = answer["datas"].arrayValue();
        for (const auto& element : page) {
            ++m_offset;
            auto record = element.isDictionary() ? Record::fromJSON(element) : nullptr;
            if (!record)
                continue;
            record->rightIconType = mark;
            m_days.add(m_dayOf(*record), record);
        }
        return page.size();
    }
    void removed(const std::vector<std::shared_ptr<Record>>& gone)
    {
        m_days.remove(gone);
        m_offset -= std::min<std::uint64_t>(m_offset, gone.size());
    }
    static std::vector<std::string> idsOf(const std::vector<std::shared_ptr<Record>>& records)
    {
        std::vector<std::string> ids;
        for (const auto& r : records)
            ids.push_back(r->identity);
        return ids;
    }

private:
    DayOf m_dayOf;
    JVFaceDayList<Record> m_days;
    std::uint64_t m_offset { 0 };
};
