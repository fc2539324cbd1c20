/*
 * Builds and constrains the parts of a table row once, in the constructor; later calls only change
 * contents and visibility. Two labels stand in for one value: one sits beside the arrow, the other
 * at the right edge, and showArrow picks the one to show. The icon's tap area is made at the first
 * fill and reports the index path stored by the latest fill, so a reused cell has to be filled
 * again before it reports its new row.
 */
#include "features/camera/classicsettings/PPSSettingCell.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(PPSSettingCell);

namespace {
std::shared_ptr<UILabel> label(UIColorPtr colour)
{
    auto l = std::make_shared<UILabel>();
    l->setTextColor(std::move(colour));
    l->setFont(UIFont::systemFontOfSize(14));
    return l;
}
} // namespace

PPSSettingCell::PPSSettingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    m_icon = std::make_shared<UIImageView>();
    m_title = label(JVTheme::themedColor(&JVTheme::list_primary_color, 0x303030));
    m_subTitle = label(JVTheme::themedColor(&JVTheme::list_sub_color, 0xA2A3AA));
    m_subTitle2 = label(JVTheme::themedColor(&JVTheme::list_sub_color, 0xA2A3AA));
    m_subTitle2->setHidden(true);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    m_switch = std::make_shared<UISwitch>();
    m_switch->setHidden(true);
    auto content = contentView();
    // The parts join the content view before any constraint is made, because constraints between
    // two views need a common ancestor.
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_title, m_subTitle, m_subTitle2, m_arrow, m_switch })
        content->addSubview(part);
    m_icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(15);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSize { 22, 22 });
    });
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_icon->mas_right()).offset(10);
        make.centerY().equalTo(content);
    });
    m_arrow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-15);
        make.centerY().equalTo(content);
    });
    // The left edge is only a lower bound: a short value stays by the arrow, a long one can grow
    // until 8 points from the title.
    m_subTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(m_arrow->mas_left()).offset(-14);
        make.left().greaterThanOrEqualTo(m_title->mas_right()).offset(8);
        make.centerY().equalTo(content);
    });
    m_subTitle2->mas_makeConstraints([&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-15);
        make.left().greaterThanOrEqualTo(m_title->mas_right()).offset(8);
        make.centerY().equalTo(content);
    });
    // The switch shares the right edge with the arrow and the second value. setSwitchChanged()
    // hides neither, so the fill decides whether they overlap.
    m_switch->mas_makeConstraints([&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-12);
        make.centerY().equalTo(content);
    });
}

void PPSSettingCell::setImage_Title_subTitle_showArrow_indexPath(UIImagePtr image, const std::string& title,
    const std::string& subTitle, bool showArrow, const NSIndexPath& indexPath)
{
    m_icon->setImage(std::move(image));
    m_title->setText(title);
    m_indexPath = indexPath;
    m_arrow->setHidden(!showArrow);
    m_subTitle->setHidden(!showArrow);
    m_subTitle2->setHidden(showArrow);
    (showArrow ? m_subTitle : m_subTitle2)->setText(subTitle);
    if (!m_button) {
        // One tap area for the cell's life, over the image.
        m_button = std::make_shared<UIButton>();
        // In a left-to-right layout the icon spans x 15 to 37 and the title starts at 47, so this
        // area also covers the title's first 53 points.
        m_button->setFrame(CGRect { 0, 0, 100, 50 });
        m_button->setBackgroundColor(UIColor::clearColor());
        std::weak_ptr<PPSSettingCell> weak = weakFromThis<PPSSettingCell>();
        m_button->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->buttonDoAction();
        }, UIControlEventTouchUpInside);
        contentView()->addSubview(m_button);
    }
}

void PPSSettingCell::setSwitchChanged(std::function<void(UISwitch&)> action, bool isOn)
{
    // Without this a reused cell would also run the action of the row it showed before.
    m_switch->removeAllTargets();
    // With no action isOn is ignored and the switch keeps its last position, unseen.
    if (!action) {
        m_switch->setHidden(true);
        return;
    }
    m_switch->addTarget([action](UIControl& sender) {
        if (auto* s = dynamic_cast<UISwitch*>(&sender))
            action(*s);
    }, UIControlEventValueChanged);
    m_switch->setOn(isOn);
    m_switch->setHidden(false);
}

void PPSSettingCell::buttonDoAction()
{
    if (auto delegate = m_delegate.lock())
        delegate->didSelectIconImageView(m_indexPath);
}
