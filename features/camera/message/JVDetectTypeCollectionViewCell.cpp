/*
 * Builds one label in the content view; setModel fills it and asks for a new layout, setSelected
 * recolours it and layoutSubviews centres it.
 */
#include "features/camera/message/JVDetectTypeCollectionViewCell.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDetectTypeCollectionViewCell);

JVDetectTypeCollectionViewCell::JVDetectTypeCollectionViewCell()
{
    contentView()->setBackgroundColor(JV_HexColor(0x1B1B1B));
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(UIColor::whiteColor());
    // The content view's reference keeps the label alive once the constructor's own is gone; the
    // cell holds it only weakly.
    contentView()->addSubview(label);
    m_typeStrLabel = label;
}

void JVDetectTypeCollectionViewCell::setModel(const JVCameraMessageTypeModel& model)
{
    m_model = model;
    if (auto label = typeStrLabel())
        label->setText(model.typeLabelStr);
    setNeedsLayout();
}

void JVDetectTypeCollectionViewCell::setSelected(bool selected)
{
    UICollectionViewCell::setSelected(selected);
    if (auto label = typeStrLabel())
        label->setTextColor(selected ? JV_HexColor(0x6279FC) : UIColor::whiteColor());
}

void JVDetectTypeCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    auto label = typeStrLabel();
    if (!label)
        return;
    // Centred, never wider or taller than the entry.
    CGRect bounds = contentView()->bounds();
    CGSize fit = label->sizeThatFits(bounds.size);
    // In an entry 60 wide, a text of 40 starts at x 10, while one of 80 is cut to 60 and starts at
    // 0.
    double w = std::min(fit.width, bounds.size.width), h = std::min(fit.height, bounds.size.height);
    label->setFrame({ (bounds.size.width - w) / 2, (bounds.size.height - h) / 2, w, h });
}
