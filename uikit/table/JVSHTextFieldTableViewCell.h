#pragma once
// JVSHTextFieldTableViewCellItem and JVSHTextFieldTableViewCell: a ready
// row with a 96-point caption and a text field. The row's rawModel is a
// dictionary {"title", "content"}; the row's `text` follows the field when
// the cell is filled, before every edit (the text before it) and when
// editing ends, so a screen reads the entered text after editing ended.
// While the field is edited and holds text, a clear button at its right
// end empties it.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/table/JVTableViewCell.h"

class JVSHTextFieldTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVSHTextFieldTableViewCellItem, JVTableViewCellItem)
public:
    JVSHTextFieldTableViewCellItem();
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

class JVSHTextFieldTableViewCell : public JVTableViewCell, public UITextFieldDelegate {
    JV_CLASS(JVSHTextFieldTableViewCell, JVTableViewCell)
public:
    JVSHTextFieldTableViewCell() = default;
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UITextField> textField();
    // The field's right view: shown only while editing a non-empty text.
    std::shared_ptr<UIButton> clearButton();
    void initView() override;
    void cellWillAppear() override;

    void textFieldDidBeginEditing(UITextField& field) override;
    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
        const std::string& replacement) override;
    void textFieldDidEndEditing(UITextField& field) override;

private:
    std::shared_ptr<JVSHTextFieldTableViewCellItem> row() const;
    void updateClearButton();

    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UIButton> m_clearButton;
};
