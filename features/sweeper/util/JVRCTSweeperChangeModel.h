#pragma once
// JVRCTSweeperChangeModel: one list of shapes a panel sent for a map (its
// pins, cleaning zones, no-go zones or walls) and how often it came.
//
//   model.setList(list);              // change 1, preChange 0
//   if (model.hasChanged()) redraw(model.list());
//
// hasChanged is false until the first list and true for good after it, so
// a kind whose list came once is drawn again from it on every reload.
//
// Thread-safety: a value; main thread.

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Value.h"

class JVRCTSweeperChangeModel {
public:
    const Value& list() const { return m_list; }
    void setList(const Value& list)
    {
        m_preChange = m_change;
        m_list = list;
        ++m_change;
    }
    std::int64_t preChange() const { return m_preChange; }
    std::int64_t change() const { return m_change; }
    bool hasChanged() const { return m_preChange != m_change; }

    // The user's edit of one entry, kept so a rebuild draws the shape where
    // it was left; not a list from the panel, so nothing is counted. False
    // when there is no such entry.
    bool keepEditedEntry(std::size_t index, const Value& entry)
    {
        if (!m_list.isArray() || index >= m_list.count())
            return false;
        Value::Array entries = m_list.arrayValue();
        entries[index] = entry;
        m_list = Value(std::move(entries));
        return true;
    }

private:
    Value m_list;
    std::int64_t m_preChange { 0 };
    std::int64_t m_change { 0 };
};
