#pragma once
// JVFaceRecordEditing: the edit mode of a record page: whether it is on,
// whether every record is marked, and the marks that follow (0 none while
// browsing, 1 markable, 2 marked). A page that arrives in edit mode comes
// markable like the records already shown.
//
//   editing.toggle(pager.days());                          // Edit / Cancel
//   editing.markEvery(pager.days(), !editing.fullSelect()); // Select all / Deselect
//   pager.add(answer, editing.pageMark());
//
// Thread-safety: main thread only.

#include "features/camera/face/screens/JVFaceDayList.h"

class JVFaceRecordEditing {
public:
    bool editing() const { return m_editing; }
    bool fullSelect() const { return m_fullSelect; }
    int pageMark() const { return m_editing ? 1 : 0; }

    void reset() { m_editing = m_fullSelect = false; }

    // Entering makes every record markable; leaving clears the marks.
    template<class Record> void toggle(JVFaceDayList<Record>& days)
    {
        if (m_editing)
            m_fullSelect = false;
        days.markAll(m_editing ? 0 : 1);
        m_editing = !m_editing;
    }
    // Marks every record (`all`), or none again.
    template<class Record> void markEvery(JVFaceDayList<Record>& days, bool all)
    {
        days.markAll(all ? 2 : 1);
        m_fullSelect = all;
    }
    template<class Record> static void flip(Record& record) { record.rightIconType = record.rightIconType == 1 ? 2 : 1; }

private:
    bool m_editing { false };
    bool m_fullSelect { false };
};
