/*
 * Draws one device or group row from the model attached to its table item. When the cell is about
 * to appear, the model fills the icon and texts and sets the group flag, which in turn asks for a
 * new layout. The layout then works from the row's bounds and that flag, so content and geometry
 * can be updated separately.
 */
#include "features/scene/action/JVSceneSelectDeviceTableViewCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSelectDeviceTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneSelectDeviceTableViewCell, m_icon, m_name, m_groupLabel, m_arrow)

namespace {
// Sizes and gaps in points. The icon is placed from the left edge and the arrow from the right,
// and the name takes what is left between them.
constexpr double kIconRow = 48;
constexpr double kIconLeftRow = 18;
constexpr double kNameGapRow = 15;
constexpr double kArrowWidthRow = 8;
constexpr double kArrowHeightRow = 14;
constexpr double kArrowRightRow = 16;
constexpr double kArrowGapRow = 8;
// How far the name and the group line sit from the row's middle.
constexpr double kGroupShiftRow = 11;
constexpr const char* kArrowImageRow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";
}

void JVSceneSelectDeviceTableViewCell::initView()
{
    m_icon = std::make_shared<UIImageView>();
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(16));
    m_name->setTextColor(JV_HexColor(0x22242C));
    m_groupLabel = std::make_shared<UILabel>();
    m_groupLabel->setFont(UIFont::systemFontOfSize(14));
    m_groupLabel->setTextColor(JV_HexColor(0x81828B));
    m_groupLabel->setText(jv_localized("group_item_flag"));
    // Hidden until setData meets a group row.
    m_groupLabel->setHidden(true);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed(kArrowImageRow));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_name, m_groupLabel, m_arrow })
        contentView()->addSubview(view);
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setSelectedBackgroundView(selected);
    // The whole row acts as one accessibility element. Its label is the device name, set in
    // setData.
    setAccessibilityIdentifier("setaction_devicelist_item");
    jv_setIsAccessibilityElement(*this, true);
}

void JVSceneSelectDeviceTableViewCell::cellWillAppear()
{
    if (auto row = item())
        setData(row->rawModelAs<JVSceneMappingRow>());
}

void JVSceneSelectDeviceTableViewCell::setData(const JVSceneMappingRow& row)
{
    // A null row leaves the cell's present content untouched.
    if (!row)
        return;
    // The empty-device icon is passed as the placeholder for the row's own picture.
    jv_setImageWithURL(m_icon, row->iconUrl, UIImage::imageNamed(JVJXSceneDataMappingService::kEmptyDeviceIcon));
    m_name->setText(row->name);
    setAccessibilityLabel(row->name);
    // Type 1 marks a group; other types get the single-line layout.
    remakeConstraintsWithGroupFlag(row->type == 1);
}

void JVSceneSelectDeviceTableViewCell::remakeConstraintsWithGroupFlag(bool group)
{
    m_group = group;
    // Both branches are set each time, since a reused cell may have shown the other kind of row
    // before.
    m_groupLabel->setHidden(!group);
    setNeedsLayout();
}

void JVSceneSelectDeviceTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // The views do not exist until initView has run. They are made together there, so the icon
    // stands for all of them.
    if (!m_icon)
        return;
    const CGRect bounds = contentView()->bounds();
    const double middle = bounds.height() / 2;
    m_icon->setFrame(CGRect::make(kIconLeftRow, middle - kIconRow / 2, kIconRow, kIconRow));
    // At a width of 375 the arrow starts at 351.
    const double arrowX = bounds.width() - kArrowRightRow - kArrowWidthRow;
    m_arrow->setFrame(CGRect::make(arrowX, middle - kArrowHeightRow / 2, kArrowWidthRow, kArrowHeightRow));
    const double nameX = kIconLeftRow + kIconRow + kNameGapRow;
    // With the arrow at 351 and the name at 81 this leaves 262. The floor of 0 keeps a very narrow
    // row from giving a negative width.
    const double nameWidth = std::max(0.0, arrowX - kArrowGapRow - nameX);
    const double nameHeight = 22;
    // In a 72 high group row the middle is 36, so the name is centred on 25 and spans 14 to 36,
    // while the group line is centred on 47 and spans 38 to 56.
    const double nameMiddle = m_group ? middle - kGroupShiftRow : middle;
    m_name->setFrame(CGRect::make(nameX, nameMiddle - nameHeight / 2, nameWidth, nameHeight));
    const double groupHeight = 18;
    m_groupLabel->setFrame(CGRect::make(nameX, middle + kGroupShiftRow - groupHeight / 2, nameWidth, groupHeight));
}
