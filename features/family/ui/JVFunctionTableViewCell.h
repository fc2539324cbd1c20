#pragma once
// JVFunctionTableViewCell: the one-line action row of the home screens
// ("add home", "add member", the hand-over row): a title, an optional
// arrow and an optional top separator, from the row's custom data:
// {"title", "titleFont" ({"size", "bold"}; bold 16 when absent),
// "titleColor" (0xRRGGBB), "showLine", "showArrow"}.
//
// JVFunctionTableViewCellItem: a row item of that cell, 56 high.
//
// JVHouseManagementTableViewCell: a home of the home list: its name and,
// for an invitation not yet answered, a grey note; custom data {"title",
// "subTitle"}.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

class JVFunctionTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFunctionTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }
    std::shared_ptr<UIView> lineView() const { return m_lineView; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::shared_ptr<UIView> m_lineView;
};

class JVFunctionTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVFunctionTableViewCellItem, JVTableViewCellItem)
public:
    static constexpr double kHeight = 56;
    JVFunctionTableViewCellItem();
};

class JVHouseManagementTableViewCell : public JVTableViewCell {
    JV_CLASS(JVHouseManagementTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
