#pragma once
// UITextField: one line of editable text. Tapping it (or
// becomeFirstResponder) starts editing; typed text arrives from the
// keyboard (the app's input or the test driver) through insertText,
// deleteBackward and the return key. Each edit asks the delegate first,
// then sends EditingChanged and posts UITextFieldTextDidChangeNotification.
//
//   field->setPlaceholder("Phone number or e-mail");
//   field->setReturnKeyType(UIReturnKeyType::Next);
//   field->addTarget(self, [](Screen& s, UIControl&) { s.check(); }, UIControlEventEditingChanged);
//
// A clear button (clearButtonMode) sits at the right edge, inside any
// right view, while the field holds text and the mode says so; a tap on
// it asks the delegate (textFieldShouldClear) and empties the field as an
// edit (EditingChanged and the notification).

#include <optional>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/UITextInputMode.h"

enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };
enum class UIReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall, Continue };
enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class UIKeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

class UITextField;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    // nullopt: not answered (editing goes ahead).
    virtual std::optional<bool> textFieldShouldBeginEditing(UITextField&) { return std::nullopt; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual std::optional<bool> textFieldShouldEndEditing(UITextField&) { return std::nullopt; }
    virtual void textFieldDidEndEditing(UITextField&) {}
    virtual std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField&, NSRange, const std::string&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> textFieldShouldReturn(UITextField&) { return std::nullopt; }
    virtual std::optional<bool> textFieldShouldClear(UITextField&) { return std::nullopt; }
};

class UITextField : public UIControl {
    JV_CLASS(UITextField, UIControl)
public:
    UITextField();
    explicit UITextField(const CGRect& frame);

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    // The placeholder with its own look; runs without a colour or font take
    // the placeholder grey and the field's font. setPlaceholder drops it.
    const std::optional<NSAttributedString>& attributedPlaceholder() const { return m_attributedPlaceholder; }
    void setAttributedPlaceholder(NSAttributedString placeholder);
    UIFontPtr font() const { return m_font; }
    void setFont(UIFontPtr font);
    UIColorPtr textColor() const { return m_textColor; }
    void setTextColor(UIColorPtr color);
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment a) { m_alignment = a; setNeedsDisplay(); }
    UITextBorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(UITextBorderStyle s);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool v) { m_secure = v; setNeedsDisplay(); }
    UIReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(UIReturnKeyType t) { m_returnKey = t; }
    UIKeyboardType keyboardType() const { return m_keyboard; }
    void setKeyboardType(UIKeyboardType t) { m_keyboard = t; }
    bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool v) { m_clearsOnBegin = v; }
    // A prefilled text starts selected: the first key replaces it, a
    // backspace empties it, a tap while editing puts the caret at its end.
    bool selectsAllOnBeginEditing() const { return m_selectsAllOnBegin; }
    void setSelectsAllOnBeginEditing(bool v) { m_selectsAllOnBegin = v; }
    // The whole text selected (while editing only).
    bool hasSelectedText() const { return m_allSelected; }
    void selectAll();
    std::shared_ptr<UITextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<UIView> leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<UIView> v);
    std::shared_ptr<UIView> rightView() const { return m_rightView; }
    void setRightView(std::shared_ptr<UIView> v);
    UITextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(UITextFieldViewMode mode);
    // The clear button, made on the first mode other than Never; shown
    // only while the mode and the text allow.
    std::shared_ptr<UIControl> clearButton() const { return m_clearButton; }
    bool isEditing() const { return m_editing; }
    // The keyboard of the change being made (UITextInputMode): what a
    // delegate reads to refuse, say, the emoji keyboard.
    const UITextInputMode& textInputMode() const { return m_inputMode; }

    virtual CGRect textRectForBounds(const CGRect& bounds) const;
    virtual CGRect placeholderRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
    virtual CGRect editingRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool handleReturnKey() override;

    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    // What shows: bullets for secure text, the placeholder when empty.
    std::string visibleText() const override;

private:
    bool replace(NSRange range, const std::string& with);
    void updateClearButton();
    void clearTapped();
    bool clearButtonShown() const { return m_clearButton && !m_clearButton->isHidden(); }

    std::string m_text;
    std::string m_placeholder;
    std::optional<NSAttributedString> m_attributedPlaceholder;
    UIFontPtr m_font;
    UIColorPtr m_textColor;
    NSTextAlignment m_alignment { NSTextAlignment::Natural };
    UITextBorderStyle m_border { UITextBorderStyle::None };
    UIReturnKeyType m_returnKey { UIReturnKeyType::Default };
    UIKeyboardType m_keyboard { UIKeyboardType::Default };
    std::weak_ptr<UITextFieldDelegate> m_delegate;
    std::shared_ptr<UIView> m_leftView;
    std::shared_ptr<UIView> m_rightView;
    std::shared_ptr<UIControl> m_clearButton;
    UITextFieldViewMode m_clearButtonMode { UITextFieldViewMode::Never };
    bool m_secure { false };
    bool m_clearsOnBegin { false };
    bool m_selectsAllOnBegin { false };
    bool m_allSelected { false };
    bool m_editing { false };
    UITextInputMode m_inputMode { UITextInputMode::forInsertedText("") };
};

// Removes the last character (a whole UTF-8 sequence) of `text`; returns
// the UTF-16 range it had.
NSRange removeLastCharacter(std::string& text);
