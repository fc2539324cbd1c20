/*
 * Shows one function of a device as a name, a value or colour swatch, and an arrow. The static
 * methods work from customData and the model alone, so a table can ask for the height before a
 * cell exists. cellWillAppear then fills the views and stores m_layout and m_valueShown, which
 * layoutSubviews reads to place them. Height, layout choice and text all go through rightTextOf,
 * which keeps them in agreement.
 */
#include "features/scene/action/JVEditSceneTableViewCell.h"

#include <algorithm>

#include "features/scene/action/JVSceneColorHelper.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVEditSceneTableViewCell);
JV_INSTANCE_VARIABLES(JVEditSceneTableViewCell, m_title, m_right, m_color, m_arrow, m_selectBack)

namespace {

constexpr double kEdgeEdit = 16;
constexpr double kArrowWidthEdit = 8;
constexpr double kArrowHeightEdit = 14;
constexpr double kGapEdit = 8;
constexpr double kSwatchEdit = 22;
constexpr double kUnderEdit = 3;
constexpr double kMinHeightEdit = 60;
constexpr double kMinRightWidthEdit = 100;

// Measures with a throwaway label that wraps freely, up to 1000 points high. Empty text counts as
// no size at all, so an absent value adds neither width nor height to a row.
CGSize measureText(const std::string& text, double fontSize, double width)
{
    if (text.empty())
        return { 0, 0 };
    UILabel label;
    label.setFont(UIFont::systemFontOfSize(fontSize));
    label.setNumberOfLines(0);
    label.setText(text);
    return label.sizeThatFits({ width, 1000 });
}

// The static methods have no cell to measure, so the text width comes from the screen: 375 points
// wide leaves 329.
double editTextWidth() { return JV_ScreenWidth() - 46; }

} // namespace

std::string JVEditSceneTableViewCell::rightTextOf(const Value& customData, const JVSceneActionBuilder::FeaturePtr& model)
{
    // For type 0 the text is the second element of the first display entry of an action built from
    // the model. Other types, and rows without a model, take the group name from customData.
    if (model && model->functionType == 0) {
        auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*model, "");
        const auto& display = action->actionDisplayNew.dictionaryValue();
        return display.empty() ? std::string() : display.begin()->second[1].stringValue();
    }
    return customData["mutilCtlName"].stringValue();
}

// Compares the summed widths of name and value with the text width. On a 375 point screen, 200 and
// 140 make 340, which is over 329, so the value goes below; a sum of exactly 329 stays on one
// line. A colour row counts the swatch's 22 instead of a text.
int JVEditSceneTableViewCell::getLayout(const Value& customData, const JVSceneActionBuilder::FeaturePtr& model)
{
    const double width = editTextWidth();
    const double title = measureText(customData["name"].stringValue(), 16, width).width;
    const double right = customData["showColorFlag"].boolValue() ? kSwatchEdit : measureText(rightTextOf(customData, model), 14, width).width;
    return title + right > width ? 1 : 0;
}

double JVEditSceneTableViewCell::getHeightWithCustomData(const Value& customData, const JVSceneActionBuilder::FeaturePtr& model)
{
    const double width = editTextWidth();
    const double title = measureText(customData["name"].stringValue(), 16, width).height;
    const double right = customData["showColorFlag"].boolValue() ? kSwatchEdit : measureText(rightTextOf(customData, model), 14, width).height;
    // A name 40 high with a value 17 high gives 40 + 16 + 17 + 3 = 76. With a name of 20 the sum
    // is 56, which the minimum lifts to 60. The gap of 3 is added only when there is something
    // under the name.
    const double h = title + 16 + right + (right > 0 ? kUnderEdit : 0);
    if (getLayout(customData, model) == 1)
        return std::max(h, kMinHeightEdit);
    // One line of name: the standard row.
    return title <= measureText("z", 16, width).height ? kMinHeightEdit : std::max(h, kMinHeightEdit);
}

UIColorPtr JVEditSceneTableViewCell::getColor(const JVSceneActionBuilder::FeaturePtr& model)
{
    if (!model)
        return nullptr;
    auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*model, "");
    // The first array entry whose key contains COLOR_KEY decides, and its second element is the
    // hex text. Without such an entry the result is null.
    for (const auto& [key, value] : action->actionDisplayNew.dictionaryValue())
        if (key.find("COLOR_KEY") != std::string::npos && value.isArray())
            return JVSceneColorHelper::colorWithHexString(value[1].stringValue());
    return nullptr;
}

void JVEditSceneTableViewCell::initView()
{
    setAccessibilityIdentifier("choose_devicedp");
    jv_setIsAccessibilityElement(*this, true);
    m_selectBack = std::make_shared<UIView>();
    m_selectBack->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setSelectedBackgroundView(m_selectBack);
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x303030));
    m_title->setNumberOfLines(0);
    m_right = std::make_shared<UILabel>();
    m_right->setFont(UIFont::systemFontOfSize(14));
    m_right->setTextColor(JV_HexColor(0x81828B));
    m_right->setTextAlignment(NSTextAlignment::Right);
    m_right->setNumberOfLines(0);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    m_color = std::make_shared<UIImageView>();
    // Half the side as radius, together with clipping, makes the swatch a circle.
    m_color->layer()->setCornerRadius(kSwatchEdit / 2);
    m_color->setClipsToBounds(true);
    m_color->setHidden(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_right, m_arrow, m_color })
        contentView()->addSubview(view);
}

// Cells are reused, so each state is set in both directions here: a row that was faded or showed a
// swatch must not pass that on to the next item.
void JVEditSceneTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    auto model = row->rawModelAs<JVSceneActionBuilder::FeaturePtr>();
    m_title->setText(data["name"].stringValue());
    // The same function decides the row height, so the frames set later fit the height the table
    // was given.
    m_layout = getLayout(data, model);
    const bool colour = data["showColorFlag"].boolValue();
    m_color->setHidden(!colour);
    if (colour)
        m_color->setBackgroundColor(getColor(model));
    m_right->setText(rightTextOf(data, model));
    // Swatch and value text exclude each other, which is why layoutSubviews can give both the same
    // place.
    m_valueShown = !colour && !m_right->text().empty();
    m_right->setHidden(!m_valueShown);
    m_right->setTextAlignment(m_layout == 1 ? NSTextAlignment::Left : NSTextAlignment::Right);
    const bool selected = data["isSelected"].boolValue();
    m_arrow->setHidden(selected);
    m_title->setAlpha(selected ? 0.2 : 1.0);
    m_right->setAlpha(selected ? 0.2 : 1.0);
    // Blocks the tap itself; the selection style below only removes the highlight.
    setUserInteractionEnabled(!selected);
    setSelectionStyle(selected ? UITableViewCellSelectionStyle::None : UITableViewCellSelectionStyle::Default);
    setNeedsLayout();
}

void JVEditSceneTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // The views exist only after initView, so an earlier layout pass has nothing to place.
    if (!m_title)
        return;
    const CGRect bounds = contentView()->bounds();
    const double middle = bounds.height() / 2;
    // Positions are worked out from the right edge. With a content width of 375 the arrow starts
    // at 351, which leaves 351 - 8 - 16 = 327 for the title.
    const double arrowX = bounds.width() - kEdgeEdit - kArrowWidthEdit;
    m_arrow->setFrame(CGRect::make(arrowX, middle - kArrowHeightEdit / 2, kArrowWidthEdit, kArrowHeightEdit));
    const double titleWidth = std::max(0.0, arrowX - kGapEdit - kEdgeEdit);
    const CGSize title = measureText(m_title->text(), 16, titleWidth);
    if (m_layout == 1) {
        m_title->setFrame(CGRect::make(kEdgeEdit, 8, titleWidth, title.height));
        // A title 20 high puts the value or swatch at 8 + 20 + 3 = 31.
        const double below = 8 + title.height + kUnderEdit;
        const double rightWidth = std::max(kMinRightWidthEdit, arrowX - kGapEdit - kEdgeEdit);
        m_right->setFrame(CGRect::make(kEdgeEdit, below, rightWidth, measureText(m_right->text(), 14, rightWidth).height));
        m_color->setFrame(CGRect::make(kEdgeEdit, below, kSwatchEdit, kSwatchEdit));
        return;
    }
    // Room kept at the right: at least 100 for a value text, 22 for a swatch, none when neither is
    // shown.
    const double rightRoom = m_valueShown ? std::max(kMinRightWidthEdit, measureText(m_right->text(), 14, titleWidth).width)
        : m_color->isHidden()           ? 0
                                        : kSwatchEdit;
    // The name gives way to the value. With 327 available and a value room of 100, it gets at most
    // 327 - (100 + 16) = 211; the outer max keeps the width from going negative in a very narrow
    // cell.
    const double nameWidth = std::max(0.0, std::min(title.width, arrowX - kGapEdit - kEdgeEdit - (rightRoom > 0 ? rightRoom + kEdgeEdit : 0)));
    m_title->setFrame(CGRect::make(kEdgeEdit, middle - title.height / 2, nameWidth, title.height));
    const double rightHeight = measureText(m_right->text(), 14, rightRoom).height;
    m_right->setFrame(CGRect::make(arrowX - kGapEdit - rightRoom, middle - rightHeight / 2, rightRoom, rightHeight));
    m_color->setFrame(CGRect::make(arrowX - kGapEdit - kSwatchEdit, middle - kSwatchEdit / 2, kSwatchEdit, kSwatchEdit));
}
