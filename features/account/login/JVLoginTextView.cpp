#include "features/account/login/JVLoginTextView.h"

#include "features/account/login/JVLoginModuleBiz.h"
#include "foundation/helpers/NSRegularExpressionJV.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVLoginTextView);

namespace {

constexpr const char* kEyeClosed = "JVLoginModule.bundle/images/jv_signin_eye_close";
constexpr const char* kEyeOpen = "DURezadIviverirArovudeVir.bundle/jv_password_open";

} // namespace

JVLoginTextView::JVLoginTextView(bool needErrorLabel, bool isPassword)
    : m_needErrorLabel(needErrorLabel)
    , m_isPassword(isPassword)
{
}

std::shared_ptr<JVLoginTextView> JVLoginTextView::initWithNeedErrorLabel(bool needErrorLabel, bool isPassword)
{
    auto view = std::make_shared<JVLoginTextView>(needErrorLabel, isPassword);
    view->build();
    return view;
}

void JVLoginTextView::build()
{
    if (m_built)
        return;
    m_built = true;
    auto me = sharedFromThis<JVLoginTextView>();
    std::weak_ptr<JVLoginTextView> weak = me;

    m_textField = std::make_shared<UITextField>();
    m_textField->setAccessibilityIdentifier("setpw_pw");
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setKeyboardType(UIKeyboardType::ASCIICapable);
    m_textField->setSecureTextEntry(m_isPassword);
    m_textField->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedFromThis<JVLoginTextView>()));
    m_textField->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleTextChanged();
    }, UIControlEventEditingChanged);

    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xE6E6E6));
    m_animateLine = std::make_shared<UIView>();
    m_animateLine->setBackgroundColor(JV_HexColor(0xA8A8A8));
    m_animateLine->setAlpha(0);

    m_clearView = std::make_shared<UIImageView>(UIImage::imageNamed("JVLoginModule.bundle/images/jv_text_clean"));
    m_clearView->setUserInteractionEnabled(true);
    m_clearView->setContentMode(UIViewContentMode::Center);
    m_clearView->setHidden(true);
    m_clearView->setAccessibilityIdentifier("setpw_delete");
    m_clearView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handelClear();
    }));

    addSubview(m_textField);
    addSubview(m_clearView);
    addSubview(m_line);
    addSubview(m_animateLine);
    if (m_needErrorLabel) {
        m_errorLabel = std::make_shared<UILabel>();
        m_errorLabel->setFont(UIFont::systemFontOfSize(13));
        m_errorLabel->setTextColor(JV_HexColor(0xE45135));
        m_errorLabel->setNumberOfLines(0);
        addSubview(m_errorLabel);
    }
    if (m_isPassword) {
        m_showPswdView = std::make_shared<UIImageView>(UIImage::imageNamed(kEyeClosed));
        m_showPswdView->setUserInteractionEnabled(true);
        m_showPswdView->setContentMode(UIViewContentMode::Center);
        m_showPswdView->setHidden(true);
        m_showPswdView->setAccessibilityIdentifier("setpw_display");
        m_showPswdView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->handelShowPswd();
        }));
        addSubview(m_showPswdView);
    }

    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(me);
        make.height().equalTo(40);
    });
    m_line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_textField->mas_bottom());
        make.left().right().equalTo(me);
        make.height().equalTo(1);
        if (!m_needErrorLabel)
            make.bottom().equalTo(me);
    });
    m_animateLine->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(m_line); });
    if (m_errorLabel)
        m_errorLabel->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(m_line->mas_top()).offset(10);
            make.left().bottom().equalTo(me);
            make.height().greaterThanOrEqualTo(18);
            make.right().lessThanOrEqualTo(me);
        });
    if (m_showPswdView) {
        m_showPswdView->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().right().equalTo(me);
            make.width().equalTo(30);
            make.height().equalTo(m_textField);
        });
        m_clearView->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(me);
            make.right().equalTo(m_showPswdView->mas_left());
            make.width().equalTo(30);
            make.height().equalTo(m_showPswdView);
            make.left().equalTo(m_textField->mas_right());
        });
    } else {
        m_clearView->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().right().equalTo(me);
            make.width().equalTo(20);
            make.height().equalTo(m_textField);
            make.left().equalTo(m_textField->mas_right());
        });
    }
}

void JVLoginTextView::returnType(long type, std::function<bool(const std::string&)> shouldReturn)
{
    m_shouldReturn = std::move(shouldReturn);
    m_textField->setReturnKeyType(type != 0 ? UIReturnKeyType::Next : UIReturnKeyType::Done);
    m_returnNeedsText = type == 0;
}

void JVLoginTextView::textChanged(std::function<void(const std::string&)> changed) { m_changedBlock = std::move(changed); }

std::string JVLoginTextView::removeLeftAndRightUnreadCharacters(const std::string& text)
{
    // The ends first, then the format characters: a zero-width character
    // before spaces keeps those spaces.
    return jv_regexReplace("\\p{Cf}", jv_trimWithWhitespaceAndNewline(text), "");
}

long JVLoginTextView::verifyContent() const
{
    std::string trimmed = text();
    if (m_isPassword && JVLoginModuleBiz::isPasswordFormat(trimmed))
        return Password;
    if (JVLoginModuleBiz::isPhoneFormat(trimmed))
        return Phone;
    if (JVLoginModuleBiz::isEmailFormat(trimmed))
        return Email;
    return Invalid;
}

std::string JVLoginTextView::text() const { return removeLeftAndRightUnreadCharacters(m_textField->text()); }

void JVLoginTextView::setText(const std::string& text)
{
    m_textField->setText(text);
    handleTextChanged();
}

std::string JVLoginTextView::placeholder() const { return m_textField->placeholder(); }
void JVLoginTextView::setPlaceholder(const std::string& placeholder) { m_textField->setPlaceholder(placeholder); }
std::string JVLoginTextView::errorMessage() const { return m_errorLabel ? m_errorLabel->text() : std::string(); }

void JVLoginTextView::setErrorMessage(const std::string& message)
{
    if (m_errorLabel)
        m_errorLabel->setText(message);
}

void JVLoginTextView::setFieldIdentifier(const std::string& identifier)
{
    setAccessibilityIdentifier(identifier);
    m_textField->setAccessibilityIdentifier(identifier);
}

bool JVLoginTextView::becomeFirstResponder() { return m_textField->becomeFirstResponder(); }
bool JVLoginTextView::resignFirstResponder() { return m_textField->resignFirstResponder(); }

void JVLoginTextView::handleTextChanged()
{
    bool empty = m_textField->text().empty();
    m_clearView->setHidden(empty || !m_textField->isFirstResponder());
    if (m_showPswdView)
        m_showPswdView->setHidden(empty);
    setErrorMessage("");
    if (m_changedBlock)
        m_changedBlock(m_textField->text());
}

std::optional<bool> JVLoginTextView::textFieldShouldReturn(UITextField&)
{
    // The desktop's keys cannot be greyed out: an empty last field ignores
    // its return key instead, as a disabled key would.
    if (m_returnNeedsText && m_textField->text().empty())
        return false;
    if (m_shouldReturn)
        return m_shouldReturn(m_textField->text());
    return true;
}

void JVLoginTextView::textFieldDidBeginEditing(UITextField&)
{
    m_clearView->setHidden(m_textField->text().empty());
    auto line = m_animateLine;
    UIView::animateWithDuration_animations(0.5, [line] { line->setAlpha(1); });
}

void JVLoginTextView::textFieldDidEndEditing(UITextField&)
{
    m_clearView->setHidden(true);
    auto line = m_animateLine;
    UIView::animateWithDuration_animations(0.5, [line] { line->setAlpha(0); });
}

void JVLoginTextView::handelClear()
{
    m_textField->setText("");
    handleTextChanged();
}

void JVLoginTextView::handelShowPswd()
{
    bool secure = !m_textField->isSecureTextEntry();
    m_textField->setSecureTextEntry(secure);
    m_showPswdView->setImage(UIImage::imageNamed(secure ? kEyeClosed : kEyeOpen));
    if (!secure)
        m_textField->setFont(UIFont::systemFontOfSize(16));
    std::string kept = m_textField->text();
    m_textField->setText(" ");
    m_textField->setText(kept);
}

void JVLoginTextView::shakeTextField()
{
    if (m_textField->text().empty())
        return;
    auto field = m_textField;
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(0.5, 0,
        0.1, 10, 0, [field] { field->setTransform(CGAffineTransform::makeTranslation(7, 0)); },
        [field](bool) { field->setTransform(CGAffineTransform::identity()); });
    auto generator = std::make_shared<UIImpactFeedbackGenerator>(UIImpactFeedbackStyle::Medium);
    generator->prepare();
    generator->impactOccurred();
}
