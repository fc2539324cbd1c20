/*
 * Shows one device of a group editor in a table row. The constructor builds the views once,
 * setItem fills them for an entry, and layoutSubviews places them from the screen width and the
 * stored mesh flag. As a cell can be reused, setItem sets every value that differs between
 * entries.
 */
#include "features/group/mesh/JVBleMeshAddGroupDeviceCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVBleMeshAddGroupDeviceCell);

namespace {

// The card leaves 4 points above and below it in the 108-point row, and the 64-point tile has 18
// above and below it in the card.
constexpr double kCardX = 10, kCardY = 4, kCardHeight = 100, kTileX = 19, kTileY = 18, kTileSide = 64;

} // namespace

JVBleMeshAddGroupDeviceCell::JVBleMeshAddGroupDeviceCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(6);
    m_card->setClipsToBounds(true);
    contentView()->addSubview(m_card);

    m_icon = std::make_shared<UIImageView>();
    m_icon->layer()->setCornerRadius(15);
    m_icon->layer()->setBorderWidth(1);
    m_icon->layer()->setBorderColor(JV_HexColor(0xECEEF4));
    // Without clipping, the image would draw square corners over the rounded border.
    m_icon->setClipsToBounds(true);
    m_card->addSubview(m_icon);

    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::boldSystemFontOfSize(15));
    m_title->setTextColor(JVTheme::themedColor(&JVTheme::list_sub_color, 0x22242C));
    m_card->addSubview(m_title);

    m_check = std::make_shared<UIImageView>();
    m_card->addSubview(m_check);

    m_offline = std::make_shared<UILabel>();
    m_offline->setText(jv_localized("jv_mesh_ble_status_unadmin"));
    m_offline->setFont(UIFont::systemFontOfSize(14));
    m_offline->setTextColor(JV_HexColor(0x999999));
    m_card->addSubview(m_offline);
}

void JVBleMeshAddGroupDeviceCell::setItem(const JarvoSmartGroupDevListModel& entry, bool meshBleOnline)
{
    m_model = entry;
    m_meshBleOnline = meshBleOnline;
    jv_setImageWithURL(m_icon, entry.iconUrl, nullptr);
    m_title->setText(entry.name);
    m_check->setImage(UIImage::imageNamed(entry.checked ? "jv_group_selected" : "jv_group_select"));
    // The check and the offline text share one condition with opposite sense, so exactly one of
    // them is visible.
    m_check->setHidden(!entry.online);
    m_offline->setHidden(entry.online);
    // The title's height in the card depends on the mesh flag, so new content needs a new layout
    // pass.
    setNeedsLayout();
}

void JVBleMeshAddGroupDeviceCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double cardWidth = std::max(0.0, JV_ScreenWidth() - 2 * kCardX);
    m_card->setFrame({ kCardX, kCardY, cardWidth, kCardHeight });
    m_icon->setFrame({ kTileX, kTileY, kTileSide, kTileSide });
    const double textX = kTileX + kTileSide + 15;
    // On a screen 375 wide the card is 355, the text runs from 98 to 298 and the check starts at
    // 304, which leaves a gap of 6.
    const double textWidth = std::max(0.0, cardWidth - 155);
    m_title->setFrame({ textX, m_meshBleOnline ? 40.0 : 32.0, textWidth, 20 });
    m_check->setFrame({ cardWidth - 51, 39, 22, 22 });
    m_offline->setFrame({ textX, 55, textWidth, 22 });
}
