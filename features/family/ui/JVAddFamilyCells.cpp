/*
 * Lays out the three kinds of row on the add-home page and fills them from the row's custom data.
 * Each cell builds its views and constraints once in initView, then copies the current values in
 * cellWillAppear, so the page's model stays the source of truth. Data flows back only from the
 * name cell, which reports edits as a cell action; the other two just display what they are given.
 */
#include "features/family/ui/JVAddFamilyCells.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddFamilyNameTableViewCell);
JV_REGISTER_CLASS(JVAddFamilyLocationTableViewCell);
JV_REGISTER_CLASS(JVAddFamilyDefaultRoomTableViewCell);

void JVAddFamilyNameTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_nameLabel->setText(jv_localized("family_name"));
    m_starLabel = std::make_shared<UILabel>();
    m_starLabel->setFont(UIFont::systemFontOfSize(16));
    m_starLabel->setTextColor(JV_HexColor(0xF8443B));
    m_starLabel->setText("*");
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setPlaceholder(jv_localized("input_family_name"));
    m_textField->setAccessibilityIdentifier("familyset_name");
    m_textField->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    // The field is owned by the cell and keeps this handler, so a strong capture would form a
    // cycle and the cell would never be freed.
    std::weak_ptr<JVAddFamilyNameTableViewCell> weak = weakFromThis<JVAddFamilyNameTableViewCell>();
    // In UIKit this event comes from the user's editing and not from setText, so filling the field
    // in cellWillAppear does not echo back as an edit.
    m_textField->addTarget([weak](UIControl& sender) {
        if (auto self = weak.lock())
            self->sendActionWithName("ChangeFamilyName", Value::dict({ { "text", static_cast<UITextField&>(sender).text() } }));
    }, UIControlEventEditingChanged);
    m_lineView = std::make_shared<UIView>();
    m_lineView->setBackgroundColor(JV_HexColor(0xE5E5E5));
    // The views must be in the content view before the constraints are made, since constraints
    // between views need a common ancestor.
    content->addSubview(m_nameLabel);
    content->addSubview(m_starLabel);
    content->addSubview(m_textField);
    content->addSubview(m_lineView);
    // The label takes its text's width, whatever the language; the star
    // marks it as required and the field follows 30 after it.
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    m_starLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_nameLabel->mas_right());
        // Sits 3 points below the label's centre line, because the asterisk glyph is drawn high in
        // its line.
        make.centerY().equalTo(m_nameLabel).offset(3);
    });
    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        // Measured from the label and not from the star, so the star lies inside the 30 point gap.
        make.left().equalTo(m_nameLabel->mas_right()).offset(30);
        make.right().equalTo(content);
        make.top().equalTo(content);
        make.bottom().equalTo(content);
    });
    m_lineView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_textField);
        make.right().equalTo(m_textField);
        make.bottom().equalTo(m_textField);
        make.height().equalTo(0.5);
    });
}

// Writes the text only when it differs, so a rebuild during typing does not reset the field the
// user is editing.
void JVAddFamilyNameTableViewCell::cellWillAppear()
{
    // The screen holds the name; a rebuilt row shows it again.
    if (auto row = item())
        if (m_textField->text() != row->customData()["text"].stringValue())
            m_textField->setText(row->customData()["text"].stringValue());
}

void JVAddFamilyLocationTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_nameLabel->setText(jv_localized("family_location"));
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setPlaceholder(jv_localized("set_location"));
    m_textField->setAccessibilityIdentifier("familyset_location");
    m_textField->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    // Only shows the place: a tap goes through to the row, which opens the map.
    m_textField->setUserInteractionEnabled(false);
    m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    m_arrowImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    content->addSubview(m_nameLabel);
    content->addSubview(m_textField);
    content->addSubview(m_arrowImageView);
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    m_arrowImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(8, 13));
    });
    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_nameLabel->mas_right()).offset(30);
        // An upper bound, not a fixed edge: the field may be narrower, but it ends at least 8
        // points before the arrow.
        make.right().lessThanOrEqualTo(m_arrowImageView->mas_left()).offset(-8);
        make.top().equalTo(content);
        make.bottom().equalTo(content);
    });
}

void JVAddFamilyLocationTableViewCell::cellWillAppear()
{
    // No comparison is needed as in the name cell, because this field cannot be edited.
    if (auto row = item())
        m_textField->setText(row->customData()["address"].stringValue());
}

// Builds an empty label and icon; both depend on the room, so their content waits for
// cellWillAppear.
void JVAddFamilyDefaultRoomTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_iconView = std::make_shared<UIImageView>();
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    content->addSubview(m_nameLabel);
    content->addSubview(m_iconView);
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        // 56 keeps long names off the icon: 16 of right margin plus 24 of icon width is 40, which
        // leaves a gap of 16.
        make.right().equalTo(content).offset(-56);
        make.centerY().equalTo(content);
    });
    m_iconView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(24, 24));
    });
}

void JVAddFamilyDefaultRoomTableViewCell::cellWillAppear()
{
    auto row = item();
    // Without a row there is nothing to show, and the cell keeps what it showed before.
    if (!row)
        return;
    // A reference into the row's data; the local row pointer keeps it valid to the end of the
    // method.
    const Value& data = row->customData();
    m_nameLabel->setText(data["name"].stringValue());
    m_ticked = data["sel"].boolValue();
    if (m_ticked) {
        auto tick = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_2");
        auto theme = JVTheme::theme();
        // The tint only shows because the image is turned into a template below. A missing theme
        // falls back to a fixed blue.
        m_iconView->setTintColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
        m_iconView->setImage(tick ? tick->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    } else {
        // A reused cell may still carry the ticked tint, so it is cleared before the plain image
        // is set.
        m_iconView->setTintColor(nullptr);
        m_iconView->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_1"));
    }
    // The identifier given to the row is copied to the content view, where UI tests can find it.
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}
