#pragma once
// NSIndexPath: where a row (table) or item (collection) stands: a section
// and a position in it. A small value, ordered section first.
//
//   NSIndexPath ip = NSIndexPath::indexPathForRow_inSection(3, 0);
//   ip.row();    // 3, the same as ip.item()

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

class NSIndexPath {
public:
    constexpr NSIndexPath() = default;
    constexpr NSIndexPath(long section, long row) : m_section(section), m_row(row) {}

    static constexpr NSIndexPath indexPathForRow_inSection(long row, long section) { return { section, row }; }
    static constexpr NSIndexPath indexPathForItem_inSection(long item, long section) { return { section, item }; }

    constexpr long section() const { return m_section; }
    constexpr long row() const { return m_row; }
    constexpr long item() const { return m_row; }

    std::string description() const;

    constexpr auto operator<=>(const NSIndexPath&) const = default;

private:
    long m_section { 0 };
    long m_row { 0 };
};

template<> struct std::hash<NSIndexPath> {
    std::size_t operator()(const NSIndexPath& ip) const noexcept
    {
        return std::hash<long>()(ip.section()) * 1000003u ^ std::hash<long>()(ip.row());
    }
};
