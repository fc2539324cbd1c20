#pragma once
// JVMessageItemSelectCell: a picker row: a title and a tick that is yellow
// when the row is chosen and an empty circle when not. The row's rawModel
// is a JVMessageItemSelectCell::Row.
//
// Thread-safety: main thread only.

#include <string>

#include "uikit/table/JVTableViewCell.h"

class JVMessageItemSelectCell : public JVTableViewCell {
    JV_CLASS(JVMessageItemSelectCell, JVTableViewCell)
public:
    struct Row {
        std::string title;
        bool selected { false };
    };

    void initView() override;
    void cellWillAppear() override;
    void setTitle_selected(const std::string& title, bool selected);
    bool isTicked() const { return m_ticked; }

private:
    bool m_ticked { false };
};
