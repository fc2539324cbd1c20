#pragma once
// JVActivatorBaseCell: the base of the pairing pages' table cells. A cell
// class is found in a table under its own name, and a table that has no
// class registered under that name still gets one, made in the default
// style:
//
//   auto cell = JVActivatorBaseCell::cellWithTableView<MyCell>(table, indexPath);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVActivatorBaseCell : public UITableViewCell {
    JV_CLASS(JVActivatorBaseCell, UITableViewCell)
public:
    JVActivatorBaseCell();
    JVActivatorBaseCell(UITableViewCellStyle style, std::string reuseIdentifier);

    // The reuse identifier of a cell class: its own name.
    template<class Cell = JVActivatorBaseCell> static const char* identifier() { return Cell::kClassName; }

    // A cell the table has ready under the class's name, else a new one
    // (Cell needs a (style, reuseIdentifier) constructor).
    template<class Cell = JVActivatorBaseCell>
    static std::shared_ptr<Cell> cellWithTableView(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)indexPath;
        if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier<Cell>())))
            return reused;
        return std::make_shared<Cell>(UITableViewCellStyle::Default, identifier<Cell>());
    }
};
