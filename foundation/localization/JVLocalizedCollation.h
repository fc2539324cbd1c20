#pragma once
// Groups a list into alphabet sections, as an indexed list shows it: each
// object goes to the section of its collation text, sections keep the
// collation's order, members are sorted within their section.
//
//   JVLocalizedCollation c(Value::array({"张三", "Bob", "阿明", "42"}));
//   *c.collationTitles();                   // in a Chinese app: {"A", "B", "Z", "#"}
//   c.collationResult()["Z"];               // ["张三"]
//
// The selector gives an object's collation text; nullopt means the object
// has none, which stops the grouping and leaves both results unset. The
// default takes texts as themselves.
//
// Results are computed once, in the constructor. Not thread-safe to change.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class JVIndexedCollation;

class JVLocalizedCollation {
public:
    using Selector = std::function<std::optional<std::string>(const Value&)>;

    // A null collation means the current one.
    // `data` is an array; anything else groups nothing.
    explicit JVLocalizedCollation(Value data, Selector selector = {},
        std::shared_ptr<const JVIndexedCollation> collation = nullptr);

    const std::optional<std::vector<std::string>>& collationTitles() const { return m_collationTitles; }
    // Section title to the sorted array of its members; nil when unset.
    const Value& collationResult() const { return m_collationResult; }

    // Changing these later does not group again.
    const Value& data() const { return m_data; }
    void setData(Value data) { m_data = std::move(data); }
    const Selector& selector() const { return m_selector; }
    void setSelector(Selector selector) { m_selector = std::move(selector); }

    // The default selector: a text is its own collation text.
    static std::optional<std::string> localizedCollationString(const Value& object);

private:
    void localizedCollation(const JVIndexedCollation& collation);

    Value m_data;
    Selector m_selector;
    std::optional<std::vector<std::string>> m_collationTitles;
    Value m_collationResult;
};
