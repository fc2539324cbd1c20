#pragma once
// JVScenePopOptionView: the Smart tab's pop-up option menu: the home
// skin's menu (placement, outline, backdrop, animation and selection are
// one implementation, JVPopOptionView) whose rows take their icons from
// the scene tab's skin, else from the app's pictures, and whose cells are
// the scene's own.
//
//   auto menu = JVScenePopOptionView::showWithItems(items, anchorInWindow, appearance, [](std::size_t row) { ... });
//
// Thread-safety: main thread.

#include <memory>
#include <string>
#include <vector>

#include "features/home/skin/JVBackView.h"
#include "features/home/skin/JVPopOptionAppearance.h"
#include "features/home/skin/JVPopOptionItemModel.h"
#include "features/home/skin/JVPopOptionTableViewCell.h"
#include "features/home/skin/JVPopOptionView.h"
#include "features/home/skin/JVShapeView.h"

// The menu's row, look, outline and backdrop are the home skin's.
using JVScenePopOptionItemModel = JVPopOptionItemModel;
using JVScenePopOptionAppearance = JVPopOptionAppearance;
using JVSceneShapeView = JVShapeView;
using JVSceneBackView = JVBackView;

// A row: the icon of the scene skin, else the app's of that name.
class JVScenePopOptionTableViewCell : public JVPopOptionTableViewCell {
    JV_CLASS(JVScenePopOptionTableViewCell, JVPopOptionTableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "JVScenePopOptionTableViewCell";

    explicit JVScenePopOptionTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
        std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<JVScenePopOptionTableViewCell> cellWithTableView(UITableView& tableView);
    void setImageName(const std::string& name);
};

class JVScenePopOptionView : public JVPopOptionView {
    JV_CLASS(JVScenePopOptionView, JVPopOptionView)
public:
    static std::shared_ptr<JVScenePopOptionView> showWithItems(std::vector<JVScenePopOptionItemModel> items,
        CGPoint triangleLocation, std::shared_ptr<JVScenePopOptionAppearance> appearance, Action action);
    using JVPopOptionView::JVPopOptionView;

    // A row past the items has no cell.
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};
