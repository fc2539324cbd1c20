/*
 * Builds views shared by table cells and adds them to a cell's content view. The picture row is
 * put together from the label and arrow builders; its picture and arrow are pinned here, but its
 * labels get only fonts and colours.
 */
#include "features/family/ui/JVFamilyCellParts.h"

#include <initializer_list>

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace jvfamily {

std::shared_ptr<UILabel> cellLabel(double size, std::uint32_t colour)
{
    auto view = std::make_shared<UILabel>();
    view->setFont(UIFont::systemFontOfSize(size));
    view->setTextColor(JV_HexColor(colour));
    return view;
}

std::shared_ptr<UIImageView> cellArrowIn(const std::shared_ptr<UIView>& content)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    view->setContentMode(UIViewContentMode::Center);
    content->addSubview(view);
    view->mas_makeConstraints([&](ConstraintMaker& make) {
        // Offsets from a right edge are negative to move inward.
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(8, 24));
    });
    return view;
}

PictureRowViews pictureRowIn(const std::shared_ptr<UIView>& content)
{
    PictureRowViews row;
    row.icon = std::make_shared<UIImageView>();
    row.icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    row.icon->setClipsToBounds(true);
    // Half the 48-point side, 48 / 2 = 24, makes the square a circle; the clipping above cuts the
    // image to it.
    row.icon->layer()->setCornerRadius(24);
    row.title = cellLabel(16, 0x22242C);
    row.subtitle = cellLabel(13, 0xA2A3AA);
    row.trailing = cellLabel(14, 0x81828B);
    row.trailing->setTextAlignment(NSTextAlignment::Right);
    // All four are added before constraints are made, since a constraint to content needs both
    // views in one hierarchy.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { row.icon, row.title, row.subtitle, row.trailing })
        content->addSubview(view);
    row.arrow = cellArrowIn(content);
    row.icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(48, 48));
    });
    return row;
}

} // namespace jvfamily
