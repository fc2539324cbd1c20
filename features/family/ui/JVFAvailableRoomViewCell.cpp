/*
 * Draws one row of the rooms page: a title on the left and a 24-point selection mark on the right,
 * refilled from the row's custom data each time the cell is about to appear.
 */
#include "features/family/ui/JVFAvailableRoomViewCell.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVFAvailableRoomViewCell);

void JVFAvailableRoomViewCell::initView()
{
    // The mark alone shows the state, so a tapped row gets no highlight.
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_markImageView = std::make_shared<UIImageView>();
    m_markImageView->setContentMode(UIViewContentMode::Center);
    content->addSubview(m_titleLabel);
    content->addSubview(m_markImageView);
    m_markImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(24, 24));
    });
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        // A long name ends at least 48 points from the right edge: 16 margin, 24 mark and 8 gap.
        make.right().lessThanOrEqualTo(m_markImageView->mas_left()).offset(-8);
    });
}

void JVFAvailableRoomViewCell::cellWillAppear()
{
    // Without a row the cell keeps what it showed before.
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    if (data["checked"].boolValue()) {
        auto mark = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_2");
        m_markImageView->setTintColor(JV_HexColor(0xFFC400));
        // Template rendering lets the tint colour the picture; a picture that isn't found clears
        // the view.
        m_markImageView->setImage(mark ? mark->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    } else {
        // Drops the tint that an earlier checked row may have left on this cell.
        m_markImageView->setTintColor(nullptr);
        m_markImageView->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_1"));
    }
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}
