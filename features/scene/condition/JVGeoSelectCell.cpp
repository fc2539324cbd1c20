/*
 * Fills a row of the direction choice from its item's text, over a selection background made once
 * per cell and then kept.
 */
#include "features/scene/condition/JVGeoSelectCell.h"

#include "features/scene/condition/JVSelConditionTableViewCell.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVGeoSelectCell);

const std::shared_ptr<UIView>& JVGeoSelectCell::selectBackView()
{
    if (!m_selectBackView)
        m_selectBackView = JVSelConditionTableViewCell::makeSelectBackView();
    return m_selectBackView;
}

void JVGeoSelectCell::initView()
{
    // The base goes first, so the settings below have the last word.
    JVSceneLeftRightLabelTableViewCell::initView();
    setSelectionStyle(UITableViewCellSelectionStyle::Default);
    setSelectedBackgroundView(selectBackView());
    contentView()->setBackgroundColor(UIColor::clearColor());
}

void JVGeoSelectCell::cellWillAppear()
{
    auto row = item();
    // A row without an item gets an empty text, so the cell keeps no earlier name.
    titleLabel()->setText(row ? row->rawModelAs<std::string>() : std::string());
    // The row shows no mark of the current direction.
    subTitleLabel()->setText("");
    setNeedsLayout();
}
