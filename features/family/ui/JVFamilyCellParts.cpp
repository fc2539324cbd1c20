#include "features/family/ui/JVFamilyCellParts.h"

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
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(8, 24));
    });
    return view;
}

} // namespace jvfamily
