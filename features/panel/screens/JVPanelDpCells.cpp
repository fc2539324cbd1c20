/*
 * Builds the row views of the data-point list: a white band with number, name and subtitle on the
 * left and one control on the right. make picks the class for the kind and then calls its build,
 * and each build runs the base version first because that creates bgView, the parent of the
 * controls. Frames are worked out once from the given width, so a new width needs new cells. Apart
 * from placeholder texts the cells hold no values and handle no touches; the list fills and wires
 * them.
 */
#include "features/panel/screens/JVPanelDpCells.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"

namespace {

// With the 10-point gap above the band this makes 74, the list's kRowHeight. Change the three
// together, or rows will overlap or drift apart.
constexpr CGFloat kCellBandHeight = 64;

const UIColorPtr& cellTextColor()
{
    static auto c = UIColor::colorWithHex(0x303030);
    return c;
}

const UIColorPtr& cellLineColor()
{
    static auto c = UIColor::colorWithHex(0xDDDDDD);
    return c;
}

} // namespace

// Covers the left half of the row: 187.5 points at a width of 375. The 150-point control box then
// starts at 210, clear of it.
JVPanelDpTitleView::JVPanelDpTitleView(CGFloat width)
    : UIView(CGRectMake(0, 0, width / 2, kCellBandHeight))
{
    setBackgroundColor(UIColor::clearColor());
    numLabel = std::make_shared<UILabel>();
    numLabel->setFrame(CGRectMake(16, 17, 16, 16));
    numLabel->setBackgroundColor(UIColor::colorWithHex(0xFF5800));
    // Half the 16-point side, which turns the square badge into a circle.
    numLabel->layer()->setCornerRadius(8);
    numLabel->setFont(UIFont::systemFontOfSize(10));
    numLabel->setTextColor(UIColor::whiteColor());
    numLabel->setTextAlignment(NSTextAlignment::Center);
    addSubview(numLabel);

    titleLabel = std::make_shared<UILabel>();
    // The badge ends at 16 + 16 = 32, so the name starts 5 points after it.
    titleLabel->setFrame(CGRectMake(37, 15.5, 120, 19));
    titleLabel->setFont(UIFont::systemFontOfSize(17));
    titleLabel->setTextColor(cellTextColor());
    addSubview(titleLabel);

    subTitleLabel = std::make_shared<UILabel>();
    // Taking 15 off the width puts the right edge exactly on the view's own edge: 15 + 172.5 =
    // 187.5 at a width of 375.
    subTitleLabel->setFrame(CGRectMake(15, 33, width / 2 - 15, 20));
    subTitleLabel->setFont(UIFont::systemFontOfSize(10));
    subTitleLabel->setTextColor(UIColor::colorWithHex(0x9B9B9B));
    addSubview(subTitleLabel);
}

void JVPanelDpTitleView::setItem_title_subTitle(const std::string& item, const std::string& title, const std::string& subTitle)
{
    numLabel->setText(item);
    titleLabel->setText(title);
    subTitleLabel->setText(subTitle);
}

// Records only the kind and identifier. A cell has no subviews until build has run, so create
// cells through make.
JVPanelBaseViewCell::JVPanelBaseViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
    , kind(kind)
{
}

// String and Raw share a class, as do Bitmap and Other; those two classes take the kind as an
// argument so the cell still knows which it is. A new kind needs a case here, because `cell` would
// otherwise still be null when build is called.
std::shared_ptr<JVPanelBaseViewCell> JVPanelBaseViewCell::make(JVPanelDpRow::Kind kind, const std::string& reuseIdentifier,
    CGFloat width)
{
    std::shared_ptr<JVPanelBaseViewCell> cell;
    switch (kind) {
    case JVPanelDpRow::Kind::Bool:
        cell = std::make_shared<JVPanelBoolViewCell>(reuseIdentifier);
        break;
    case JVPanelDpRow::Kind::Enum:
        cell = std::make_shared<JVPanelEnumViewCell>(reuseIdentifier);
        break;
    case JVPanelDpRow::Kind::Value:
        cell = std::make_shared<JVPanelValueViewCell>(reuseIdentifier);
        break;
    case JVPanelDpRow::Kind::String:
    case JVPanelDpRow::Kind::Raw:
        cell = std::make_shared<JVPanelStringViewCell>(kind, reuseIdentifier);
        break;
    case JVPanelDpRow::Kind::Bitmap:
    case JVPanelDpRow::Kind::Other:
        cell = std::make_shared<JVPanelBitmapViewCell>(kind, reuseIdentifier);
        break;
    }
    // Called after construction, since a virtual call inside the base constructor would not reach
    // the subclass's build.
    cell->build(width);
    return cell;
}

// Right-aligned with a 15-point margin and centred in the band. For a width of 375 that is x = 210
// and y = (64 - 34) / 2 = 15, in bgView's coordinates.
CGRect JVPanelBaseViewCell::controlBox(CGFloat width) { return CGRectMake(width - 15 - 150, (kCellBandHeight - 34) / 2.0, 150, 34); }

void JVPanelBaseViewCell::build(CGFloat width)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    bgView = std::make_shared<UIView>();
    // The band starts 10 points down, so the cell's own background shows as the gap between rows.
    bgView->setFrame(CGRectMake(0, 10, width, kCellBandHeight));
    bgView->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(bgView);
    titleView = std::make_shared<JVPanelDpTitleView>(width);
    bgView->addSubview(titleView);
}

JVPanelBoolViewCell::JVPanelBoolViewCell(std::string reuseIdentifier)
    : JVPanelBaseViewCell(JVPanelDpRow::Kind::Bool, std::move(reuseIdentifier))
{
}

void JVPanelBoolViewCell::build(CGFloat width)
{
    JVPanelBaseViewCell::build(width);
    switchButton = std::make_shared<UISwitch>();
    // The switch is 51 by 31, so at a width of 375 it sits at x = 309 and y = 16.5, sharing the
    // right margin of controlBox.
    switchButton->setFrame(CGRectMake(width - 15 - 51, (kCellBandHeight - 31) / 2.0, 51, 31));
    bgView->addSubview(switchButton);
}

JVPanelEnumViewCell::JVPanelEnumViewCell(std::string reuseIdentifier)
    : JVPanelBaseViewCell(JVPanelDpRow::Kind::Enum, std::move(reuseIdentifier))
{
}

void JVPanelEnumViewCell::build(CGFloat width)
{
    JVPanelBaseViewCell::build(width);
    boxView = std::make_shared<UIView>();
    boxView->setFrame(controlBox(width));
    boxView->layer()->setBorderWidth(1);
    boxView->layer()->setBorderColor(cellLineColor());
    boxView->layer()->setCornerRadius(4);
    switchLabel = std::make_shared<UILabel>();
    // Coordinates are now relative to boxView. The label runs from 10 to 134, which is just where
    // the chevron begins (150 - 10 - 6).
    switchLabel->setFrame(CGRectMake(10, 0, 150 - 26, 34));
    switchLabel->setFont(UIFont::systemFontOfSize(14));
    switchLabel->setTextColor(cellTextColor());
    // Until the row is filled.
    switchLabel->setText("high-grade");
    // Labels ignore touches by default; without this the list's tap recogniser, which opens the
    // choice sheet, would never fire.
    switchLabel->setUserInteractionEnabled(true);
    boxView->addSubview(switchLabel);
    chevron = std::make_shared<UIImageView>(UIImage::imageNamed("jv_panel_select"));
    chevron->setFrame(CGRectMake(150 - 10 - 6, (34 - 14) / 2.0, 6, 14));
    boxView->addSubview(chevron);
    bgView->addSubview(boxView);
}

JVPanelValueViewCell::JVPanelValueViewCell(std::string reuseIdentifier)
    : JVPanelBaseViewCell(JVPanelDpRow::Kind::Value, std::move(reuseIdentifier))
{
}

// Laid out from the right edge inwards. At a width of 375, plus is at 335, the right line at
// 312.5, the number at 256.5, the left line at 256 and minus at 219. There are 22 points between
// each button and its nearer line, so a change to one width must be carried through the offsets to
// its left.
void JVPanelValueViewCell::build(CGFloat width)
{
    JVPanelBaseViewCell::build(width);
    plusButton = UIButton::buttonWithType(UIButtonType::Custom);
    plusButton->setImage(UIImage::imageNamed("jv_panel_plus"), UIControlStateNormal);
    // The button has only an image, so this label is what a screen reader can speak.
    plusButton->setAccessibilityLabel(jv_localized("jv_accessibility_increase"));
    plusButton->setFrame(CGRectMake(width - 25 - 15, (kCellBandHeight - 15) / 2.0, 15, 15));
    valueLabel = std::make_shared<UILabel>();
    valueLabel->setFrame(CGRectMake(width - 25 - 15 - 22 - 0.5 - 56, 0, 56, kCellBandHeight));
    valueLabel->setFont(UIFont::systemFontOfSize(18));
    valueLabel->setTextColor(cellTextColor());
    valueLabel->setTextAlignment(NSTextAlignment::Center);
    valueLabel->setText("0");
    // Adds the hairline to the band and also returns it, so the cell can keep it as a member. Top
    // 14 and height 36 centre it in the 64-point band.
    auto line = [&](CGFloat x) {
        auto view = std::make_shared<UIView>();
        view->setFrame(CGRectMake(x, 14, 0.5, 36));
        view->setBackgroundColor(cellLineColor());
        bgView->addSubview(view);
        return view;
    };
    rightLine = line(width - 25 - 15 - 22 - 0.5);
    leftLine = line(width - 25 - 15 - 22 - 0.5 - 56 - 0.5);
    minButton = UIButton::buttonWithType(UIButtonType::Custom);
    minButton->setImage(UIImage::imageNamed("jv_panel_minus"), UIControlStateNormal);
    minButton->setAccessibilityLabel(jv_localized("jv_accessibility_decrease"));
    // The 1 in this sum is the two half-point lines together.
    minButton->setFrame(CGRectMake(width - 25 - 15 - 22 - 1 - 56 - 22 - 15, (kCellBandHeight - 15) / 2.0, 15, 15));
    bgView->addSubview(plusButton);
    bgView->addSubview(valueLabel);
    bgView->addSubview(minButton);
}

JVPanelBitmapViewCell::JVPanelBitmapViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier)
    : JVPanelBaseViewCell(kind, std::move(reuseIdentifier))
{
}

// A display-only row: nothing is made tappable, and the grey box with half-transparent text sets
// it apart from the choice box. The label keeps 4 points free on both sides, running from 4 to
// 146.
void JVPanelBitmapViewCell::build(CGFloat width)
{
    JVPanelBaseViewCell::build(width);
    boxView = std::make_shared<UIView>();
    boxView->setFrame(controlBox(width));
    boxView->layer()->setBorderWidth(1);
    boxView->layer()->setBorderColor(cellLineColor());
    boxView->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    textLabel = std::make_shared<UILabel>();
    textLabel->setFrame(CGRectMake(4, 0, 150 - 8, 34));
    textLabel->setFont(UIFont::systemFontOfSize(14));
    textLabel->setTextColor(UIColor::colorWithHex(0x303030, 0.5));
    boxView->addSubview(textLabel);
    bgView->addSubview(boxView);
}

JVPanelStringViewCell::JVPanelStringViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier)
    : JVPanelBaseViewCell(kind, std::move(reuseIdentifier))
{
}

// Uses controlBox for the field itself, with no wrapping box view, so the border belongs to the
// field. The list attaches its tap recogniser to this field.
void JVPanelStringViewCell::build(CGFloat width)
{
    JVPanelBaseViewCell::build(width);
    textField = std::make_shared<UITextField>();
    textField->setFrame(controlBox(width));
    textField->layer()->setBorderWidth(1);
    textField->layer()->setBorderColor(cellLineColor());
    textField->setPlaceholder("input");
    textField->setFont(UIFont::systemFontOfSize(14));
    textField->setTextColor(cellTextColor());
    textField->setSecureTextEntry(false);
    textField->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 4, 34)));
    auto send = std::make_shared<UIView>(CGRectMake(0, 0, 34, 34));
    send->setBackgroundColor(UIColor::colorWithHex(0xFF5800));
    auto arrows = std::make_shared<UIImageView>(UIImage::imageNamed("jv_panel_arrows"));
    // Centre mode draws the arrow image at its own size instead of stretching it over the 34-point
    // square.
    arrows->setContentMode(UIViewContentMode::Center);
    arrows->setFrame(CGRectMake(0, 0, 34, 34));
    send->addSubview(arrows);
    textField->setRightView(send);
    bgView->addSubview(textField);
}
