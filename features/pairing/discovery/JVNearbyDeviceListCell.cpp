/*
 * Draws one row of the found-device list and recycles rows through the table's queue. Construction
 * builds the view tree once; setModel then fills it from an entry and asks for a layout, and
 * layoutSubviews places it from the row's width. Sizes are multiples of a unit taken from the
 * screen's width, so cellHeight and the frames must go on sharing it. The box that seems to run
 * through a group comes from two stacked white views and clipping.
 */
#include "features/pairing/discovery/JVNearbyDeviceListCell.h"

#include "features/pairing/discovery/JVNearbyDeviceFace.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNearbyDeviceListCell);

namespace {

// Lengths of the 375-point design.
double listUnit()
{
    // A 375-point screen gives 1 and a 414-point one 1.104, where a 72 row is about 79.5 high.
    return JV_ScreenWidth() / 375;
}

} // namespace

JVNearbyDeviceListCell::JVNearbyDeviceListCell()
    : JVNearbyDeviceListCell(UITableViewCellStyle::Default, kIdentifier)
{
}

JVNearbyDeviceListCell::JVNearbyDeviceListCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    build();
}

std::shared_ptr<JVNearbyDeviceListCell> JVNearbyDeviceListCell::cellWithTableView(UITableView& tableView)
{
    // An empty queue gives null and a cell of another class fails the cast; both fall through to a
    // new cell, which carries the same identifier so that the table can queue it later.
    if (auto reused = std::dynamic_pointer_cast<JVNearbyDeviceListCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<JVNearbyDeviceListCell>(UITableViewCellStyle::Default, kIdentifier);
}

double JVNearbyDeviceListCell::cellHeight() { return 72 * listUnit(); }

// At unit 1 a last row is 72 + 18 = 90, which leaves room for the foot's corner radius of 16.
double JVNearbyDeviceListCell::cellHeight(bool last) { return cellHeight() + (last ? 18 * listUnit() : 0); }

void JVNearbyDeviceListCell::build()
{
    auto background = JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7);
    setBackgroundColor(background);
    contentView()->setBackgroundColor(background);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The rounded foot below a row is cut off by every row but the last.
    setClipsToBounds(true);
    m_bottomView = std::make_shared<UIView>();
    m_bottomView->setBackgroundColor(UIColor::whiteColor());
    m_bottomView->layer()->setCornerRadius(16 * listUnit());
    m_bgView = std::make_shared<UIView>();
    m_bgView->setBackgroundColor(UIColor::whiteColor());
    m_iconImageView = std::make_shared<UIImageView>();
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_iconImageView->layer()->setCornerRadius(4 * listUnit());
    m_iconImageView->setClipsToBounds(true);
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setNumberOfLines(2);
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_markButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_markButton->setImage(UIImage::imageNamed("Activator.bundle/jv_search_activator_normalIcon"), UIControlStateNormal);
    m_markButton->setImage(UIImage::imageNamed("Activator.bundle/jv_search_activator_selectedIcon"), UIControlStateSelected);
    m_markButton->setAccessibilityIdentifier("devices_choose");
    // A tap on the mark picks the row.
    m_markButton->setUserInteractionEnabled(false);
    // Added first to lie behind the card, whose square corners hide this view's rounded top ones.
    contentView()->addSubview(m_bottomView);
    contentView()->addSubview(m_bgView);
    m_bgView->addSubview(m_iconImageView);
    m_bgView->addSubview(m_nameLabel);
    m_bgView->addSubview(m_markButton);
}

void JVNearbyDeviceListCell::setModel(const JVActivatorDeviceModelPtr& model)
{
    m_model = model;
    // Null drops the held entry and leaves the views as they were.
    if (!model)
        return;
    auto face = JVNearbyDeviceFace::forRow(*model);
    // Read once here: a pick changed on the entry later shows after the next setModel.
    m_markButton->setSelected(model->selected);
    m_nameLabel->setText(face.name);
    // Named on the name: what a person reads leads to its group's Add.
    m_nameLabel->setAccessibilityIdentifier("nearby_list_row_" + (model->uuid().empty() ? face.name : model->uuid()));
    jv_setImageWithURL(m_iconImageView, face.iconUrl, UIImage::imageNamed(face.placeholder));
    setNeedsLayout();
}

void JVNearbyDeviceListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double u = listUnit();
    const double width = bounds().size.width;
    const double cardWidth = std::max(0.0, width - 30 * u);
    const double cardHeight = cellHeight();
    m_bgView->setFrame(CGRect::make(15 * u, 0, cardWidth, cardHeight));
    m_bottomView->setFrame(CGRect::make(15 * u, 0, cardWidth, cardHeight + 18 * u));
    // At unit 1 and a width of 375 the card is 345 wide, the mark starts at 345 - 16 - 24 = 305
    // and the name runs from 76 for 305 - 12 - 76 = 217.
    const double iconSide = 48 * u, markSide = 24 * u;
    m_iconImageView->setFrame(CGRect::make(16 * u, 12 * u, iconSide, iconSide));
    double markX = cardWidth - 16 * u - markSide;
    m_markButton->setFrame(CGRect::make(markX, 12 * u + (iconSide - markSide) / 2, markSide, markSide));
    double nameLeft = m_iconImageView->frame().maxX() + 12 * u;
    m_nameLabel->setFrame(CGRect::make(nameLeft, 12 * u, std::max(0.0, markX - 12 * u - nameLeft), iconSide));
}
