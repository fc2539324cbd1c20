#pragma once
// The solver's internal unknowns. External symbols stand for variables and
// are unrestricted; slack and error symbols are restricted to be >= 0;
// dummy symbols are pinned at 0 and never enter the basis.

#include <cstdint>

namespace layout {

struct Symbol {
    enum class Type : std::uint8_t { Invalid, External, Slack, Error, Dummy };

    std::uint64_t id { 0 };
    Type type { Type::Invalid };

    bool isValid() const { return type != Type::Invalid; }
    bool isExternal() const { return type == Type::External; }
    bool isRestricted() const { return type == Type::Slack || type == Type::Error; }
    bool isPivotable() const { return type == Type::Slack || type == Type::Error; }
    bool operator==(const Symbol& o) const { return id == o.id; }
    bool operator<(const Symbol& o) const { return id < o.id; }
};

} // namespace layout
