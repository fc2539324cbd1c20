/*
 * Builds a caption and an editable field, and keeps the entered text in the row item rather than
 * only in the cell. Filling the cell copies the model's content into the field and then into the
 * row; the field's delegate callbacks copy later edits back. The row's text is also what refills
 * the field when editing begins, so it has to be set before then. Control events separately drive
 * the clear button's visibility.
 */
#include "uikit/table/JVSHTextFieldTableViewCell.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr const char* kClearPicture = "jv_textfield_clear";

} // namespace

JV_REGISTER_CLASS(JVSHTextFieldTableViewCellItem);
JV_REGISTER_CLASS(JVSHTextFieldTableViewCell);

JVSHTextFieldTableViewCellItem::JVSHTextFieldTableViewCellItem()
{
    setHeight(56);
    setCellClass(JVSHTextFieldTableViewCell::kClassName);
}

std::shared_ptr<UILabel> JVSHTextFieldTableViewCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    }
    return m_titleLabel;
}

std::shared_ptr<UITextField> JVSHTextFieldTableViewCell::textField()
{
    if (!m_textField) {
        m_textField = std::make_shared<UITextField>();
        m_textField->setFont(UIFont::systemFontOfSize(16));
        m_textField->setTextColor(JV_HexColor(0x22242C));
        m_textField->setClearsOnBeginEditing(true);
    }
    return m_textField;
}

std::shared_ptr<UIButton> JVSHTextFieldTableViewCell::clearButton()
{
    if (!m_clearButton) {
        m_clearButton = UIButton::buttonWithType(UIButtonType::Custom);
        m_clearButton->setImage(UIImage::imageNamed(kClearPicture), UIControlStateNormal);
        // A finger-sized target around the 16-point picture.
        m_clearButton->setFrame(CGRect::make(0, 0, 28, 28));
        m_clearButton->setAccessibilityIdentifier("clear_button");
        m_clearButton->setAccessibilityLabel(jv_localized("jv_clear_text"));
        m_clearButton->setHidden(true);
    }
    return m_clearButton;
}

// Editing "ab" shows the button; an empty field, or one no longer being edited, hides it.
void JVSHTextFieldTableViewCell::updateClearButton()
{
    clearButton()->setHidden(!textField()->isEditing() || textField()->text().empty());
}

// Null when the cell has no item or one of another type, so callers test the result before using
// it.
std::shared_ptr<JVSHTextFieldTableViewCellItem> JVSHTextFieldTableViewCell::row() const
{
    return std::dynamic_pointer_cast<JVSHTextFieldTableViewCellItem>(item());
}

void JVSHTextFieldTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    content->addSubview(titleLabel());
    content->addSubview(textField());
    auto self = sharedFromThis<JVSHTextFieldTableViewCell>();
    textField()->setDelegate(std::weak_ptr<UITextFieldDelegate>(self));
    textField()->setRightView(clearButton());
    textField()->addTarget(self, [](JVSHTextFieldTableViewCell& cell, UIControl&) { cell.updateClearButton(); },
        UIControlEventEditingDidBegin | UIControlEventEditingChanged | UIControlEventEditingDidEnd);
    clearButton()->addTarget(self, [](JVSHTextFieldTableViewCell& cell, UIControl&) {
        cell.textField()->setText("");
        // Setting the text from code sends no editing event, so it is sent by hand to make
        // updateClearButton hide the button.
        cell.textField()->sendActionsForControlEvents(UIControlEventEditingChanged);
    }, UIControlEventTouchUpInside);
    titleLabel()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.width().equalTo(96);
    });
    textField()->mas_makeConstraints([&](ConstraintMaker& make) {
        // 112 is the caption's left offset of 16 plus its width of 96, so the field starts exactly
        // where the caption ends. Change the three together.
        make.left().equalTo(content).offset(112);
        make.centerY().equalTo(content);
        make.right().equalTo(content).offset(-16);
    });
    // Comes last, so the delegate and the event targets are in place when editing begins.
    textField()->becomeFirstResponder();
}

void JVSHTextFieldTableViewCell::cellWillAppear()
{
    auto r = row();
    if (!r)
        return;
    const Value model = r->rawModelAs<Value>();
    titleLabel()->setText(model["title"].stringValue());
    textField()->setText(model["content"].stringValue());
    // Seeds the text that textFieldDidBeginEditing writes back; otherwise the first tap would
    // replace the content shown with the row's older text.
    r->setText(textField()->text());
}

void JVSHTextFieldTableViewCell::textFieldDidBeginEditing(UITextField& field)
{
    // Puts back what clear-on-begin removed.
    if (auto r = row())
        field.setText(r->text());
    // Runs after the text is restored, because the button's state depends on whether the field is
    // empty.
    updateClearButton();
}

std::optional<bool> JVSHTextFieldTableViewCell::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange, const std::string&)
{
    // The field still holds the old text here: typing "c" after "ab" stores "ab".
    if (auto r = row())
        r->setText(field.text());
    return true;
}

// Stores the final text, including the last keystroke or a tap on the clear button, which the
// callback before each edit has not recorded.
void JVSHTextFieldTableViewCell::textFieldDidEndEditing(UITextField& field)
{
    if (auto r = row())
        r->setText(field.text());
}
