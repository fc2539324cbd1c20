#pragma once
// JVSceneLeftRightLabelTableViewCell: a setting of the condition pickers:
// its title on the left, whole, its value right-aligned up to the arrow,
// shortened there when long. Filled from its item's customData: "title",
// "subTitle". A tap is the row's owner's.
//
//   item->setCustomData(Value::dict({ { "title", "Repeat" }, { "subTitle", "Weekdays" } }));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSceneLeftRightLabelTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneLeftRightLabelTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kArrow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";
    static constexpr double kSide = 16, kArrowWidth = 8, kArrowHeight = 24, kTitleGap = 6, kArrowGap = 5;

    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override {}
    void layoutSubviews() override;

    // Made on first use.
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UILabel>& subTitleLabel();
    const std::shared_ptr<UIImageView>& arrowImageView();

private:
    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
