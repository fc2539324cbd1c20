#pragma once
// JVSHTitleTableViewCellItem and JVSHTitleTableViewCell: a ready row with
// a title (the row's rawModel, a string) and a grey disclosure arrow; it
// can be reordered in edit mode and has no delete control.
//
//   maker.ils("title", "JVSHTitleTableViewCellItem");
//   maker.item("title").rawModel(std::string("Rooms"));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVSHTitleTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVSHTitleTableViewCellItem, JVTableViewCellItem)
public:
    JVSHTitleTableViewCellItem();
};

class JVSHTitleTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSHTitleTableViewCell, JVTableViewCell)
public:
    JVSHTitleTableViewCell() = default;
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UIImageView> arrowImageView();
    void initView() override;
    void cellWillAppear() override;

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
