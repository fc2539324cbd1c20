/*
 * Builds two kinds of table row in code and fills them from the custom data of the row item they
 * stand for. initView creates the subviews and the constraints that stay fixed; cellWillAppear
 * then copies the current item's values into them. initView has to run first, because
 * cellWillAppear uses the labels without checking them. A cell without an item leaves its views as
 * they were.
 */
#include "features/family/ui/JVFunctionTableViewCell.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

// JVHouseManagementViewController names the first two classes by string when it sets up its table,
// so renaming one means changing those strings too.
JV_REGISTER_CLASS(JVFunctionTableViewCell);
JV_REGISTER_CLASS(JVHouseManagementTableViewCell);
JV_REGISTER_CLASS(JVFunctionTableViewCellItem);

JVFunctionTableViewCellItem::JVFunctionTableViewCellItem()
{
    setCellClass(JVFunctionTableViewCell::kClassName);
    setHeight(kHeight);
}

namespace {

constexpr const char* kFunctionArrow = "cell_view_arrow";

std::shared_ptr<UIImageView> functionArrow()
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(kFunctionArrow));
    view->setContentMode(UIViewContentMode::ScaleAspectFit);
    return view;
}

} // namespace

// The title gets no constraints here; cellWillAppear sets them. Arrow and separator stay hidden
// until a row asks for them.
void JVFunctionTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = std::make_shared<UILabel>();
    m_arrowImageView = functionArrow();
    m_arrowImageView->setHidden(true);
    m_lineView = std::make_shared<UIView>();
    m_lineView->setBackgroundColor(JV_HexColor(0xE5E5E5));
    m_lineView->setHidden(true);
    content->addSubview(m_titleLabel);
    content->addSubview(m_arrowImageView);
    content->addSubview(m_lineView);
    m_arrowImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(8, 24));
    });
    m_lineView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content);
        make.height().equalTo(0.5);
    });
}

void JVFunctionTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    // "titleFont" is {"size", "bold"}; bold 16 when absent.
    const Value& font = data["titleFont"];
    // A missing, zero or negative size counts as 16. A font entry without "bold" is regular:
    // {"size": 14} gives regular 14, {"bold": true} gives bold 16.
    double size = font["size"].doubleValue() > 0 ? font["size"].doubleValue() : 16;
    m_titleLabel->setFont(font.isDictionary() && !font["bold"].boolValue() ? UIFont::systemFontOfSize(size)
                                                                            : UIFont::boldSystemFontOfSize(size));
    auto theme = JVTheme::theme();
    UIColorPtr secondary = theme ? theme->secondary_button_font_color() : nullptr;
    // A colour in the row's data wins over the theme's: 0xFF0000 gives red under any theme.
    m_titleLabel->setTextColor(data.contains("titleColor") || !secondary ? JV_HexColor(std::uint32_t(data["titleColor"].intValue()))
                                                                         : secondary);
    m_lineView->setHidden(!data["showLine"].boolValue());
    bool showArrow = data["showArrow"].boolValue();
    m_arrowImageView->setHidden(!showArrow);
    auto content = contentView();
    // Remade, not made, because this runs each time the cell appears and a second set would pile
    // up on the first. The arrow spans 16 to 24 from the right edge, so ending the title at 32
    // leaves the gap of 8.
    m_titleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        // 8 before the arrow when it shows; as far in when it does not.
        make.right().equalTo(content).offset(-32);
    });
    if (!row->accessibilityIdentifier().empty())
        content->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

void JVHouseManagementTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_subTitleLabel = std::make_shared<UILabel>();
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(16));
    m_subTitleLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_subTitleLabel->setTextAlignment(NSTextAlignment::Right);
    m_arrowImageView = functionArrow();
    content->addSubview(m_titleLabel);
    content->addSubview(m_subTitleLabel);
    content->addSubview(m_arrowImageView);
    m_arrowImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(8, 24));
    });
    // The name takes its own width; the note after it keeps its text and
    // the name gives way when both do not fit.
    m_titleLabel->setContentHuggingPriority(251, UILayoutConstraintAxis::Horizontal);
    // 251 and 751 are each one above UIKit's defaults of 250 and 750, which is enough to decide
    // which label stretches and which is cut.
    m_subTitleLabel->setContentCompressionResistancePriority(751, UILayoutConstraintAxis::Horizontal);
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    // Title, note and arrow form one chain: the note ends 16 + 8 + 15 = 39 from the content's
    // right edge. The title has no right limit of its own, only the note's left edge.
    m_subTitleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_titleLabel->mas_right()).offset(5);
        make.right().equalTo(m_arrowImageView->mas_left()).offset(-15);
        make.centerY().equalTo(content);
    });
}

void JVHouseManagementTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    m_subTitleLabel->setText(data["subTitle"].stringValue());
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}
