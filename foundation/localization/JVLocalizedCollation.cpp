/*
 * Groups an array of values into titled, sorted sections during construction: a selector gives
 * each object's text, and the collation picks its section and order.
 */
#include "foundation/localization/JVLocalizedCollation.h"

#include <algorithm>
#include <map>

#include "foundation/localization/JVIndexedCollation.h"

JVLocalizedCollation::JVLocalizedCollation(Value data, Selector selector,
    std::shared_ptr<const JVIndexedCollation> collation)
    : m_data(std::move(data))
    , m_selector(selector ? std::move(selector) : Selector(&JVLocalizedCollation::localizedCollationString))
{
    if (!collation)
        collation = JVIndexedCollation::currentCollation();
    localizedCollation(*collation);
}

std::optional<std::string> JVLocalizedCollation::localizedCollationString(const Value& object)
{
    if (const auto* text = object.asString())
        return *text;
    return std::nullopt;
}

void JVLocalizedCollation::localizedCollation(const JVIndexedCollation& collation)
{
    struct Member {
        std::string text;
        const Value* object;
    };
    std::map<std::size_t, std::vector<Member>> sections;
    for (const Value& object : m_data.arrayValue()) {
        auto text = m_selector(object);
        // One object without text ends the whole grouping, leaving titles and result as they were,
        // since both are assigned only at the end.
        if (!text)
            return;
        // The section is computed before the text is moved out, as C++17 evaluates the left side
        // of the call first.
        sections[collation.sectionForString(*text)].push_back({ std::move(*text), &object });
    }

    Value::Dictionary result;
    std::vector<std::string> titles;
    // The map runs in section order and holds no empty sections: texts in sections 2, 0 and 2 give
    // two titles, section 0 first.
    for (auto& [section, members] : sections) {
        std::stable_sort(members.begin(), members.end(),
            [&](const Member& a, const Member& b) { return collation.compare(a.text, b.text) < 0; });
        Value::Array sorted;
        sorted.reserve(members.size());
        for (const auto& member : members)
            sorted.push_back(*member.object);
        const std::string& title = collation.sectionTitles()[section];
        titles.push_back(title);
        result[title] = Value(std::move(sorted));
    }
    m_collationTitles = std::move(titles);
    m_collationResult = Value(std::move(result));
}
