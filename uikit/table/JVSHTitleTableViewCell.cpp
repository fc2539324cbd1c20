/*
 * Shows a row with a single title and an arrow. The item's constructor names the cell class to
 * build for it, initView lays out the two subviews once, and cellWillAppear copies the row's model
 * into the label each time the cell is handed out. Both subviews are made on first access, so
 * either accessor also works before initView.
 */
#include "uikit/table/JVSHTitleTableViewCell.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHTitleTableViewCellItem);
JV_REGISTER_CLASS(JVSHTitleTableViewCell);

JVSHTitleTableViewCellItem::JVSHTitleTableViewCellItem()
{
    setHeight(56);
    setCellClass(JVSHTitleTableViewCell::kClassName);
    setIsEditable(true);
    setIsMoveable(true);
    setEditStyle(0);
}

std::shared_ptr<UILabel> JVSHTitleTableViewCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    }
    return m_titleLabel;
}

std::shared_ptr<UIImageView> JVSHTitleTableViewCell::arrowImageView()
{
    if (!m_arrowImageView) {
        m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_grey_arrow"));
        m_arrowImageView->setContentMode(UIViewContentMode::Center);
    }
    return m_arrowImageView;
}

void JVSHTitleTableViewCell::initView()
{
    auto content = contentView();
    content->addSubview(titleLabel());
    content->addSubview(arrowImageView());
    titleLabel()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        // The arrow takes the strip from 24 to 16 points off the right edge, so stopping the title
        // at 32 leaves an 8-point gap.
        make.right().equalTo(content).offset(-32);
    });
    arrowImageView()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(8, 24));
    });
}

void JVSHTitleTableViewCell::cellWillAppear()
{
    // The model must hold exactly a std::string: a bare literal is stored as const char* and would
    // give an empty title.
    if (auto row = item())
        titleLabel()->setText(row->rawModelAs<std::string>());
}
