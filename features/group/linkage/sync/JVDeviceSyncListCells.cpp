/*
 * Provides the cells and the header for lists of sync devices. JVDeviceSyncListCell lays out icon,
 * name and room, and JVDeviceSyncSelectListCell reuses it, replacing the accessory with a
 * selection mark. The empty cell centres a picture with a tip below it, and the header shows a
 * single label. Frames are computed by hand, partly from the screen width and partly from measured
 * text heights.
 */
#include "features/group/linkage/sync/JVDeviceSyncListCells.h"

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncListCell);
JV_REGISTER_CLASS(JVDeviceSyncSelectListCell);
JV_REGISTER_CLASS(JVDeviceSyncListEmptyCell);
JV_REGISTER_CLASS(JVDeviceSyncListHeaderView);

namespace {

constexpr double kSyncIconSide = 48, kSyncIconLeft = 16, kSyncIconTop = 12, kSyncTextGap = 12;

// Scales a length from a 375 point wide screen and rounds down: 120 becomes 132 on a screen 414
// wide, which leaves 282 points for the texts of a list cell.
double screenScaled(double points) { return std::floor(JV_ScreenWidth() / 375.0 * points); }

} // namespace

JVDeviceSyncListCell::JVDeviceSyncListCell(const char* identifier)
    : UITableViewCell(UITableViewCellStyle::Default, identifier)
{
    contentView()->setBackgroundColor(UIColor::whiteColor());
    m_maxLayoutWidth = JV_ScreenWidth() - screenScaled(120);
    m_icon = std::make_shared<UIImageView>();
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(16));
    m_name->setTextColor(JV_HexColor(0x22242C));
    m_room = std::make_shared<UILabel>();
    m_room->setFont(UIFont::systemFontOfSize(13));
    m_room->setTextColor(JV_HexColor(0xA2A3AA));
    // The casts give all entries one type; without them the type of the braced list couldn't be
    // deduced.
    for (const auto& v : { std::static_pointer_cast<UIView>(m_icon), std::static_pointer_cast<UIView>(m_name),
             std::static_pointer_cast<UIView>(m_room) })
        contentView()->addSubview(v);
}

// Sets each property for both outcomes, so a reused cell keeps nothing from its last device, such
// as a hidden room label or an arrow. The new layout is needed because the frames depend on
// m_hasRoom and on the text heights.
void JVDeviceSyncListCell::setListModel(const JVDeviceSyncListModel& model)
{
    jv_setImageWithURL(m_icon, model.iconURL, UIImage::imageNamed("JVSmartHouse.bundle/jv_home_device_empty"));
    m_name->setText(model.deviceName);
    m_room->setText(model.roomName);
    m_hasRoom = !model.roomName.empty();
    m_room->setHidden(!m_hasRoom);
    setSelectionStyle(model.isMainDevice ? UITableViewCellSelectionStyle::None : UITableViewCellSelectionStyle::Default);
    setAccessoryType(model.isMainDevice ? UITableViewCellAccessoryType::None : UITableViewCellAccessoryType::DisclosureIndicator);
    setNeedsLayout();
}

// Texts start at x 16 + 48 + 12 = 76. For a name 20 points high, the name sits at y 16 and the
// room at 40; without a room the name moves to 12 + (48 - 20) / 2 = 26.
void JVDeviceSyncListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    m_icon->setFrame({ kSyncIconLeft, kSyncIconTop, kSyncIconSide, kSyncIconSide });
    const double x = kSyncIconLeft + kSyncIconSide + kSyncTextGap;
    const double nameHeight = m_name->sizeThatFits({ m_maxLayoutWidth, 1000 }).height;
    if (m_hasRoom) {
        const double roomHeight = m_room->sizeThatFits({ m_maxLayoutWidth, 1000 }).height;
        m_name->setFrame({ x, 16, m_maxLayoutWidth, nameHeight });
        m_room->setFrame({ x, 16 + nameHeight + 4, m_maxLayoutWidth, roomHeight });
    } else {
        // Without a room the name sits level with the icon's middle.
        m_name->setFrame({ x, kSyncIconTop + (kSyncIconSide - nameHeight) / 2, m_maxLayoutWidth, nameHeight });
    }
}

// The base cell may change the backgrounds of its subviews while it is highlighted or selected, so
// the colours are noted before run and put back after it. A view without a colour ends up with a
// clear one. Only direct children of the content view are covered.
template<class Run> void JVDeviceSyncListCell::keepingColours(Run run)
{
    std::vector<std::pair<std::shared_ptr<UIView>, UIColorPtr>> kept;
    for (const auto& v : contentView()->subviews())
        kept.emplace_back(v, v->backgroundColor() ? v->backgroundColor() : UIColor::clearColor());
    run();
    for (const auto& [v, colour] : kept)
        v->setBackgroundColor(colour);
}

void JVDeviceSyncListCell::setHighlighted_animated(bool highlighted, bool animated)
{
    // Capturing by reference is enough, as keepingColours calls the lambda before it returns.
    keepingColours([&] { UITableViewCell::setHighlighted_animated(highlighted, animated); });
}

void JVDeviceSyncListCell::setSelected_animated(bool selected, bool animated)
{
    keepingColours([&] { UITableViewCell::setSelected_animated(selected, animated); });
}

JVDeviceSyncSelectListCell::JVDeviceSyncSelectListCell()
    : JVDeviceSyncListCell(kIdentifier)
{
    m_mark = std::make_shared<UIImageView>();
    m_mark->setFrame(CGRect::make(0, 0, 22, 22));
}

// isRelate outranks isSelected: a device with both set gets the disabled mark, not the selected
// one.
std::string JVDeviceSyncSelectListCell::markImageName(const JVDeviceSyncListModel& model)
{
    const char* image = model.isRelate ? "jv_device_sync_disable" : model.isSelected ? "jv_device_sync_select" : "jv_device_sync_normal";
    return std::string("JVDeviceSyncModule.bundle/") + image;
}

void JVDeviceSyncSelectListCell::setSelectListModel(const JVDeviceSyncListModel& model)
{
    // Has to come first, because it picks a selection style and accessory from isMainDevice, which
    // the next lines override for this kind of cell.
    setListModel(model);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAccessoryType(UITableViewCellAccessoryType::None);
    m_mark->setImage(UIImage::imageNamed(markImageName(model)));
    setAccessoryView(m_mark);
}

JVDeviceSyncListEmptyCell::JVDeviceSyncListEmptyCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_container = std::make_shared<UIView>();
    contentView()->addSubview(m_container);
    m_picture = std::make_shared<UIImageView>();
    m_picture->setImage(UIImage::imageNamed(kImageName));
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_container->addSubview(m_picture);
    m_tip = std::make_shared<UILabel>();
    auto paragraph = std::make_shared<NSParagraphStyle>();
    paragraph->setAlignment(NSTextAlignment::Center);
    paragraph->setLineSpacing(3);
    m_tip->setAttributedText(NSAttributedString(jv_localized("link_empty_tip"),
        { .font = UIFont::systemFontOfSize(14), .foregroundColor = JV_HexColor(0xA2A3AA), .paragraphStyle = paragraph }));
    // Lets the tip wrap onto as many lines as it needs; layoutSubviews measures the resulting
    // height.
    m_tip->setNumberOfLines(0);
    m_tip->setTextAlignment(NSTextAlignment::Center);
    m_container->addSubview(m_tip);
}

// Stacks picture, a 30 point gap and tip, then centres the block vertically. On a screen and cell
// 375 wide the picture is 375 - 140 = 235 wide, so a 200 by 100 image becomes 117.5 high, and the
// tip is 299 wide. Content taller than the cell gives the container a negative y and sticks out
// equally at both ends.
void JVDeviceSyncListEmptyCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const double pictureInset = screenScaled(70), tipInset = screenScaled(38);
    const double pictureWidth = std::max(0.0, width - 2 * pictureInset);
    CGSize image = m_picture->image() ? m_picture->image()->size() : CGSize { 0, 0 };
    // Without an image, or with one of zero width, the picture takes no height and the division is
    // skipped.
    const double pictureHeight = image.width > 0 ? pictureWidth * image.height / image.width : 0;
    const double tipWidth = std::max(0.0, width - 2 * tipInset);
    const double tipHeight = m_tip->sizeThatFits({ tipWidth, 1000 }).height;
    const double height = pictureHeight + 30 + tipHeight;
    m_container->setFrame({ 0, (bounds.size.height - height) / 2, width, height });
    m_picture->setFrame({ pictureInset, 0, pictureWidth, pictureHeight });
    m_tip->setFrame({ tipInset, pictureHeight + 30, tipWidth, tipHeight });
}

JVDeviceSyncListHeaderView::JVDeviceSyncListHeaderView()
    : UITableViewHeaderFooterView(kIdentifier)
{
    contentView()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_label = std::make_shared<UILabel>();
    // The width starts at 0 because it depends on the title; sizeToFit in setHeaderTitle supplies
    // it and leaves the origin at 16, 16.
    m_label->setFrame({ 16, 16, 0, 20 });
    m_label->setFont(UIFont::systemFontOfSize(13));
    m_label->setTextColor(JV_HexColor(0xA2A3AA));
    contentView()->addSubview(m_label);
}

void JVDeviceSyncListHeaderView::setHeaderTitle(const std::string& title)
{
    m_title = title;
    m_label->setText(title);
    m_label->sizeToFit();
}
