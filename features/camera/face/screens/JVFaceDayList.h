#pragma once
// JVFaceDayList: records grouped by day text, days in the order of their
// first record, records in arrival order; a late record of an earlier day
// joins that day. Marks (`rightIconType`: 0 none, 1 unmarked, 2 marked) are
// set here for all records at once, and the marked ones come out and go
// in one walk, taking days left empty with them.
//
// Thread-safety: main thread only.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

template<class Record> class JVFaceDayList {
public:
    struct Day {
        std::string day;
        std::vector<std::shared_ptr<Record>> records;
    };

    const std::vector<Day>& days() const { return m_days; }
    bool empty() const { return m_days.empty(); }
    void clear() { m_days.clear(); }
    std::size_t recordCount() const
    {
        std::size_t n = 0;
        for (const auto& d : m_days)
            n += d.records.size();
        return n;
    }
    // How many records the day at `section` holds; 0 past the days.
    long countIn(long section) const
    {
        if (section < 0 || std::size_t(section) >= m_days.size())
            return 0;
        return long(m_days[std::size_t(section)].records.size());
    }
    std::shared_ptr<Record> at(long section, long item) const
    {
        if (section < 0 || item < 0 || std::size_t(section) >= m_days.size())
            return nullptr;
        const auto& records = m_days[std::size_t(section)].records;
        return std::size_t(item) < records.size() ? records[std::size_t(item)] : nullptr;
    }
    void add(const std::string& day, std::shared_ptr<Record> record)
    {
        auto it = std::find_if(m_days.begin(), m_days.end(), [&](const Day& d) { return d.day == day; });
        if (it == m_days.end())
            m_days.push_back({ day, { std::move(record) } });
        else
            it->records.push_back(std::move(record));
    }
    void markAll(int mark)
    {
        for (auto& d : m_days)
            for (auto& r : d.records)
                r->rightIconType = mark;
    }
    bool anyMarked() const
    {
        for (const auto& d : m_days)
            for (const auto& r : d.records)
                if (r->rightIconType == 2)
                    return true;
        return false;
    }
    // The marked records that have an id, in walk order.
    std::vector<std::shared_ptr<Record>> marked() const
    {
        std::vector<std::shared_ptr<Record>> out;
        for (const auto& d : m_days)
            for (const auto& r : d.records)
                if (r->rightIconType == 2 && !r->identity.empty())
                    out.push_back(r);
        return out;
    }
    void remove(const std::vector<std::shared_ptr<Record>>& gone)
    {
        for (auto& d : m_days)
            std::erase_if(d.records, [&](const auto& r) { return std::find(gone.begin(), gone.end(), r) != gone.end(); });
        std::erase_if(m_days, [](const Day& d) { return d.records.empty(); });
    }

private:
    std::vector<Day> m_days;
};
