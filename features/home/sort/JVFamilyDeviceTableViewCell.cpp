/*
 * Holds one row's data and the cell that draws it. The item reads name, icon, order and save entry
 * from whichever raw model was set on it, asking for a device first and a group second, so callers
 * need not know which kind a row is. The cell builds its views in initView(), fills them from the
 * item in cellWillAppear() and places them in layoutSubviews(), which depends on the texts already
 * being set.
 */
#include "features/home/sort/JVFamilyDeviceTableViewCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVFamilyDeviceTableViewCellItem);
JV_REGISTER_CLASS(JVFamilyDeviceTableViewCell);

JVFamilyDeviceTableViewCellItem::JVFamilyDeviceTableViewCellItem()
{
    // 72 leaves 12 above and below the 48-point icon that layoutSubviews() centres.
    setHeight(72);
    setCellClass(JVFamilyDeviceTableViewCell::kClassName);
    // Both flags serve dragging: the sort page puts the table in edit mode, and the cell then
    // looks for its reorder handle.
    setIsEditable(true);
    setIsMoveable(true);
}

std::string JVFamilyDeviceTableViewCellItem::name() const
{
    if (auto d = device())
        return d->name();
    if (auto g = group())
        return g->name();
    return "";
}

std::string JVFamilyDeviceTableViewCellItem::iconUrl() const
{
    if (auto d = device())
        return d->iconUrl();
    if (auto g = group())
        return g->iconUrl();
    return "";
}

std::int64_t JVFamilyDeviceTableViewCellItem::homeDisplayOrder() const
{
    if (auto d = device())
        return d->homeDisplayOrder();
    if (auto g = group())
        return g->homeDisplayOrder();
    // A row with no model counts as 0, so the page's descending sort puts it below rows with a
    // positive order.
    return 0;
}

// Builds what the save request carries for this row. The id comes from a different getter for each
// kind, so bizType has to match the branch taken. Without a model the result is a default Value,
// not a dictionary.
Value JVFamilyDeviceTableViewCellItem::orderEntry() const
{
    if (auto d = device())
        return Value::dict({ { "bizId", d->devId() }, { "bizType", "6" } });
    if (auto g = group())
        return Value::dict({ { "bizId", g->groupId() }, { "bizType", "5" } });
    return Value();
}

void JVFamilyDeviceTableViewCell::initView()
{
    setAccessibilityIdentifier("family_device_sort");
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_icon->layer()->setCornerRadius(6);
    // Without clipping, an aspect-filled picture could spill past the frame and the rounded
    // corners.
    m_icon->setClipsToBounds(true);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_subTitleLabel = std::make_shared<UILabel>();
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(13));
    m_subTitleLabel->setTextColor(JV_HexColor(0x81828B));
    contentView()->addSubview(m_icon);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_subTitleLabel);
}

void JVFamilyDeviceTableViewCell::cellWillAppear()
{
    auto row = std::dynamic_pointer_cast<JVFamilyDeviceTableViewCellItem>(item());
    if (!row)
        return;
    m_titleLabel->setText(row->name());
    // A row without a room gets an empty subtitle, which also clears the text of a reused cell and
    // makes layoutSubviews() centre the title.
    m_subTitleLabel->setText(row->roomModel() ? row->roomModel()->name() : "");
    jv_setImageWithURL(m_icon, row->iconUrl(), UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_empty"));
    nameReorderHandle();
    setNeedsLayout();
}

void JVFamilyDeviceTableViewCell::nameReorderHandle()
{
    // The handle is made when the table starts editing, after the row filled.
    if (auto handle = reorderControl()) {
        handle->setAccessibilityIdentifier("family_device_sort");
        jv_setIsAccessibilityElement(*handle, true);
    }
}

void JVFamilyDeviceTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    nameReorderHandle();
    CGRect bounds = contentView()->bounds();
    double h = bounds.size.height;
    m_icon->setFrame(CGRect::make(16, h / 2 - 24, 48, 48));
    // With a content width of 375, the icon ends at 64, the texts start at 76 and are 375 - 64 -
    // 20 = 291 wide, so they end at 367, 8 short of the edge.
    double x = m_icon->frame().maxX() + 12;
    double width = bounds.size.width - m_icon->frame().maxX() - 20;
    // sizeToFit() is used only for the heights; the frames set below replace the fitted widths.
    m_titleLabel->sizeToFit();
    m_subTitleLabel->sizeToFit();
    double titleH = m_titleLabel->frame().size.height, subH = m_subTitleLabel->frame().size.height;
    if (!m_subTitleLabel->text().empty()) {
        m_titleLabel->setFrame(CGRect::make(x, 12, width, titleH));
        m_subTitleLabel->setFrame(CGRect::make(x, 12 + titleH + 5, width, subH));
    } else {
        m_titleLabel->setFrame(CGRect::make(x, h / 2 - titleH / 2, width, titleH));
        m_subTitleLabel->setFrame(CGRect::make(x, h / 2, width, 0));
    }
}
