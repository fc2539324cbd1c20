/*
 * Builds the cells of the member screens in two steps. initView creates the subviews and the
 * constraints that stay fixed; cellWillAppear then copies the row's custom data into them and sets
 * whatever depends on it. Where a cell has two looks, both are written out in full on each
 * appearance, so nothing is left over from a row it showed before. The name entry cell works the
 * other way round: it reads no row data and sends its text out as an action.
 */
#include "features/family/ui/JVFamilyMemberCells.h"

#include "features/family/ui/JVFamilyCellParts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVFamilyMemberHeadTableViewCell);
JV_REGISTER_CLASS(JVFamilyMemberDeviceListTableViewCell);
JV_REGISTER_CLASS(JVFamilyJurisdictionTypeTableCell);
JV_REGISTER_CLASS(JVFamilyJurisdictionInfoTableCell);

namespace {

// Puts the tint on the view and returns the image as a template, which the view draws in its tint
// colour. The caller has to set the result on that same view for the colour to show. A missing
// image gives null, though the view's tint has changed by then.
std::shared_ptr<UIImage> tinted(const char* name, UIColorPtr colour, const std::shared_ptr<UIImageView>& view)
{
    auto image = UIImage::imageNamed(name);
    view->setTintColor(std::move(colour));
    return image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr;
}

} // namespace

void JVFamilyMemberHeadTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_headImageView = std::make_shared<UIImageView>();
    m_headImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_headImageView->setClipsToBounds(true);
    // Half of the 36-point side set below, so the picture is round.
    m_headImageView->layer()->setCornerRadius(18);
    m_headImageView->setAccessibilityIdentifier("member_details_portrait");
    content->addSubview(m_titleLabel);
    content->addSubview(m_headImageView);
    m_headImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(36, 36));
    });
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        // Keeps a long title off the picture: 16 margin + 36 picture + 10 gap = 62.
        make.right().equalTo(content).offset(-62);
    });
}

void JVFamilyMemberHeadTableViewCell::cellWillAppear()
{
    auto row = item();
    // Without a row there is no data to read, and the views keep what they last showed.
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    jv_setImageWithURL(m_headImageView, data["url"].stringValue(), UIImage::imageNamed("jv_user_icon_default"));
}

// Takes its views from the shared picture row and sets only the priorities here. The label
// constraints wait for cellWillAppear, because they depend on the row's arrow and room.
void JVFamilyMemberDeviceListTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAccessibilityIdentifier("member_details_product");
    auto content = contentView();
    content->setAccessibilityIdentifier("member_details_product");
    auto row = jvfamily::pictureRowIn(content);
    m_iconImageView = row.icon;
    m_titleLabel = row.title;
    m_subTitleLabel = row.subtitle;
    m_linkLabel = row.trailing;
    m_arrowImageView = row.arrow;
    // The link text keeps its width; name and room give way.
    m_linkLabel->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxis::Horizontal);
    // Required hugging stops the link label from stretching, so the width left over goes to the
    // name and room.
    m_linkLabel->setContentHuggingPriority(UILayoutPriorityRequired, UILayoutConstraintAxis::Horizontal);
    // 50 is far below the usual 750, so a long name or room is cut short before the link text is
    // squeezed.
    m_titleLabel->setContentCompressionResistancePriority(50, UILayoutConstraintAxis::Horizontal);
    m_subTitleLabel->setContentCompressionResistancePriority(50, UILayoutConstraintAxis::Horizontal);
}

void JVFamilyMemberDeviceListTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    jv_setImageWithURL(m_iconImageView, data["url"].stringValue(), UIImage::imageNamed("jv_user_icon_default"));
    m_titleLabel->setText(data["title"].stringValue());
    // An empty room changes the layout too: the subtitle hides and the title moves to the middle
    // of the row.
    std::string room = data["subTitle"].stringValue();
    m_subTitleLabel->setText(room);
    m_subTitleLabel->setHidden(room.empty());
    m_linkLabel->setText(jv_localized(data["relation"].boolValue() ? "family_relation_bind" : "family_relation_unbind"));
    bool hideArrow = data["hideArrow"].boolValue();
    m_arrowImageView->setHidden(hideArrow);
    auto content = contentView();
    // Remade on each appearance, not added to: remaking drops the earlier constraints first, so
    // the -8 of a row without an arrow and the -32 of one with it are never active together.
    m_linkLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        // With the arrow shown, 16 margin + 8 arrow + 8 gap = 32.
        make.right().equalTo(content).offset(hideArrow ? -8 : -32);
        make.centerY().equalTo(content);
    });
    m_titleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        // Clears the picture: 16 margin + 48 picture + 16 gap = 80.
        make.left().equalTo(content).offset(80);
        make.right().equalTo(m_linkLabel->mas_left()).offset(-8);
        make.height().equalTo(28);
        // With a room, the title runs from 12 to 12 + 28 = 40 and the subtitle from 42 to 62,
        // which fits a row 72 high. Without one, the title is centred alone.
        if (room.empty())
            make.centerY().equalTo(content);
        else
            make.top().equalTo(content).offset(12);
    });
    m_subTitleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(80);
        make.right().equalTo(m_linkLabel->mas_left()).offset(-8);
        make.height().equalTo(20);
        make.top().equalTo(content).offset(42);
    });
}

// The arrow and the add sign sit at the same right margin and would overlap, so both are placed
// here and cellWillAppear shows just one of them.
void JVFamilyJurisdictionTypeTableCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_detailLabel = jvfamily::cellLabel(14, 0x81828B);
    m_detailLabel->setTextAlignment(NSTextAlignment::Right);
    content->addSubview(m_titleLabel);
    content->addSubview(m_detailLabel);
    m_arrowImageView = jvfamily::cellArrowIn(content);
    m_addImageView = std::make_shared<UIImageView>();
    m_addImageView->setImage(tinted("DURezadIviverirArovudeVir.bundle/jv_scene_add_action", JXKitTheme::current().primary_button_bg_color, m_addImageView));
    content->addSubview(m_addImageView);
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    m_detailLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_titleLabel->mas_right()).offset(8);
        // Leaves room for the arrow as in the device row: 16 + 8 + 8 = 32.
        make.right().equalTo(content).offset(-32);
        make.centerY().equalTo(content);
    });
    m_addImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(18, 18));
    });
}

void JVFamilyJurisdictionTypeTableCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    std::string detail = data["subTitle"].stringValue();
    // Tests for text, not for a number: "0" still counts as a detail and shows the arrow, and only
    // an empty string brings up the add sign.
    bool counted = !detail.empty();
    m_detailLabel->setText(detail);
    m_detailLabel->setHidden(!counted);
    m_arrowImageView->setHidden(!counted);
    m_addImageView->setHidden(counted);
    // One cell class serves several rows, so the identifier has to come from the row and be set
    // again each time.
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

void JVFamilyJurisdictionInfoTableCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_subTitleLabel = jvfamily::cellLabel(14, 0x81828B);
    m_markImageView = std::make_shared<UIImageView>();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_titleLabel, m_subTitleLabel, m_markImageView })
        content->addSubview(view);
    m_markImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(24, 24));
    });
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.top().equalTo(content).offset(15);
        // Both labels stop short of the mark: 16 margin + 24 mark + 8 gap = 48.
        make.right().equalTo(content).offset(-48);
    });
    m_subTitleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.top().equalTo(m_titleLabel->mas_bottom()).offset(1);
        make.right().equalTo(content).offset(-48);
    });
}

void JVFamilyJurisdictionInfoTableCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    m_subTitleLabel->setText(data["subTitle"].stringValue());
    // Kept in a field so that isChecked can answer without looking at the image.
    m_checked = data["checked"].boolValue();
    if (m_checked)
        m_markImageView->setImage(tinted("DURezadIviverirArovudeVir.bundle/jv_device_selection_2", JV_HexColor(0xFFC400), m_markImageView));
    else {
        // Clears the tint that a checked row may have left on this view; the unchecked image is
        // set without template rendering and keeps its own colours.
        m_markImageView->setTintColor(nullptr);
        m_markImageView->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_1"));
    }
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

JV_REGISTER_CLASS(JVAddMemberInfoTableViewCell);

// Sets up everything once, with no cellWillAppear to go with it, so a text given in the row's
// custom data would not reach the field.
void JVAddMemberInfoTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = jvfamily::cellLabel(16, 0xA2A3AA);
    m_nameLabel->setText(jv_localized("family_menber_name"));
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setPlaceholder(jv_localized("family_menber_name_input"));
    m_textField->setAccessibilityIdentifier("addfamily_name");
    m_textField->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    content->addSubview(m_nameLabel);
    content->addSubview(m_textField);
    // The label keeps its text's width in any language; the field takes the rest.
    m_nameLabel->setContentHuggingPriority(251, UILayoutConstraintAxis::Horizontal);
    // 251 and 751 are one above the usual 250 and 750. That is enough to decide against the field,
    // which stays at the defaults.
    m_nameLabel->setContentCompressionResistancePriority(751, UILayoutConstraintAxis::Horizontal);
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_nameLabel->mas_right()).offset(30);
        make.right().equalTo(content).offset(-8);
        // Pinned to top and bottom so that the field takes touches over the full height of the
        // row, not just on its line of text.
        make.top().equalTo(content);
        make.bottom().equalTo(content);
    });
    // The cell owns the field and the field keeps this handler, so a strong pointer here would be
    // a cycle and neither would be freed.
    std::weak_ptr<JVAddMemberInfoTableViewCell> weak = weakFromThis<JVAddMemberInfoTableViewCell>();
    m_textField->addTarget([weak](UIControl& sender) {
        // The downcast of the sender holds because this handler is added to m_textField alone.
        if (auto self = weak.lock())
            self->sendActionWithName(kAction, Value::dict({ { "text", static_cast<UITextField&>(sender).text() } }));
    }, UIControlEventEditingChanged);
}
