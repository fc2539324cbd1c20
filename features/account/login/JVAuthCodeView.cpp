#include "features/account/login/JVAuthCodeView.h"

#include "foundation/helpers/NSStringJVUtil.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "features/account/login/JVLinkTextView.h"
#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAuthCodeLabel);
JV_REGISTER_CLASS(JVAuthCodeView);

namespace {

constexpr double kBoxWidth = 30;
constexpr double kBoxHeight = 55;
constexpr double kBoxGap = 14;

} // namespace

JVAuthCodeLabel::JVAuthCodeLabel()
{
    setFont(UIFont::systemFontOfSize(40));
    setTextAlignment(NSTextAlignment::Center);
    m_line = std::make_shared<UIView>();
    addSubview(m_line);
    setSelect(false);
}

void JVAuthCodeLabel::setSelect(bool selected)
{
    m_selected = selected;
    m_line->setBackgroundColor(JV_HexColor(selected ? 0x097FFF : 0xD1D5DC));
}

void JVAuthCodeLabel::layoutSubviews()
{
    UILabel::layoutSubviews();
    m_line->setFrame(CGRect::make(0, bounds().height() - 1, bounds().width(), 1));
}

std::shared_ptr<JVAuthCodeView> JVAuthCodeView::make()
{
    auto view = std::make_shared<JVAuthCodeView>();
    view->build();
    return view;
}

void JVAuthCodeView::build()
{
    auto me = sharedFromThis<JVAuthCodeView>();
    std::weak_ptr<JVAuthCodeView> weak = me;
    m_codeTextField = std::make_shared<UITextField>();
    m_codeTextField->setTextColor(UIColor::clearColor());
    m_codeTextField->setTintColor(UIColor::clearColor());
    m_codeTextField->setKeyboardType(UIKeyboardType::NumberPad);
    m_codeTextField->setAccessibilityIdentifier("verification_code_field");
    m_errorLabel = std::make_shared<UILabel>();
    m_errorLabel->setFont(UIFont::systemFontOfSize(13));
    m_errorLabel->setTextColor(JV_HexColor(0xE45135));
    m_errorLabel->setNumberOfLines(0);
    m_successTextView = std::make_shared<JVLinkTextView>();
    m_successTextView->setAccessibilityIdentifier("verification_resend");
    m_successTextView->setBackgroundColor(nullptr);
    m_successTextView->setTextContainerInset(UIEdgeInsets::zero());
    m_successTextView->textContainer()->lineFragmentPadding = 0;
    m_successTextView->setLinkTextColor(JV_HexColor(0x006EFE));
    m_successTextView->urlTapped([weak](const std::string& link) {
        if (auto self = weak.lock(); self && link == kResendLink)
            self->tapResend();
    });
    addSubview(m_codeTextField);
    addSubview(m_errorLabel);
    addSubview(m_successTextView);

    for (std::size_t i = 0; i < kCodeLength; ++i) {
        auto box = std::make_shared<JVAuthCodeLabel>();
        box->setSelect(i == 0);
        box->setUserInteractionEnabled(false);
        box->setFrame(CGRect::make(double(i) * (kBoxWidth + kBoxGap), 0, kBoxWidth, kBoxHeight));
        m_codeTextField->addSubview(box);
        m_labels[i] = box;
    }
    m_codeTextField->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(me);
        make.height().equalTo(kBoxHeight);
        make.width().equalTo(kCodeLength * kBoxWidth + (kCodeLength - 1) * kBoxGap);
    });
    m_errorLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_codeTextField->mas_bottom()).offset(10);
        make.height().greaterThanOrEqualTo(18);
        make.left().equalTo(me);
        make.right().lessThanOrEqualTo(me);
    });
    m_successTextView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_errorLabel->mas_bottom()).offset(20);
        make.left().equalTo(me);
        make.right().lessThanOrEqualTo(me);
        make.bottom().equalTo(me);
    });
    m_codeTextField->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(me));
    m_codeTextField->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleTextChanged();
    }, UIControlEventEditingChanged);
}

bool JVAuthCodeView::becomeFirstResponder()
{
    m_codeTextField->becomeFirstResponder();
    return UIView::becomeFirstResponder();
}

std::optional<bool> JVAuthCodeView::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange, const std::string& replacement)
{
    if (replacement == "\n")
        return false;
    if (replacement.empty())
        return true;
    // A paste into a field not yet full is taken whole and cut to six next.
    return jv_composedCharacters(field.text()).size() < kCodeLength;
}

void JVAuthCodeView::handleTextChanged()
{
    checkAuthCodeLabel();
    setErrorMessage("");
}

void JVAuthCodeView::setAuthCode(const std::string& code)
{
    m_codeTextField->setText(code);
    checkAuthCodeLabel();
}

void JVAuthCodeView::checkAuthCodeLabel()
{
    // Boxes hold characters, not bytes: a key of another script must never
    // leave half a character in a box.
    std::vector<std::string> characters = jv_composedCharacters(m_codeTextField->text());
    if (characters.size() > kCodeLength) {
        characters.resize(kCodeLength);
        std::string text;
        for (const auto& c : characters)
            text += c;
        m_codeTextField->setText(text);
    }
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        m_labels[i]->setText(i < characters.size() ? characters[i] : std::string());
        m_labels[i]->setSelect(false);
    }
    if (characters.empty()) {
        m_labels[0]->setSelect(true);
        return;
    }
    if (characters.size() == kCodeLength) {
        toggleComplete();
        return;
    }
    m_labels[characters.size()]->setSelect(true);
}

void JVAuthCodeView::toggleComplete()
{
    if (m_executeCompletion)
        return;
    m_executeCompletion = true;
    std::weak_ptr<JVAuthCodeView> weak = sharedFromThis<JVAuthCodeView>();
    DispatchQueue::main()->after(0.1, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_completed)
            self->m_completed(self->m_codeTextField->text());
        self->m_executeCompletion = false;
    });
}

void JVAuthCodeView::retryButtonStartCountDown()
{
    m_remainingTime = kCountDownSeconds + 1;
    if (m_timer)
        m_timer->invalidate();
    std::weak_ptr<JVAuthCodeView> weak = sharedFromThis<JVAuthCodeView>();
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->refreshCountDown();
    });
    refreshCountDown();
}

void JVAuthCodeView::refreshCountDown()
{
    --m_remainingTime;
    if (m_remainingTime > 0) {
        retryButtonCountDount();
        return;
    }
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
    retryButtonReset();
}

void JVAuthCodeView::retryButtonCountDount()
{
    // A new text carries no link: nothing to tap while counting.
    m_successTextView->setFullText(m_successMessage + ", " + jv_localized("login_getcode_resend") + " ("
            + std::to_string(m_remainingTime) + "s)",
        UIFont::systemFontOfSize(13), JV_HexColor(0xA2A3AA));
}

void JVAuthCodeView::retryButtonReset()
{
    const std::string resend = jv_localized("login_getcode_resend");
    m_successTextView->setFullText(m_successMessage + ", " + resend, UIFont::systemFontOfSize(13), JV_HexColor(0xA2A3AA));
    m_successTextView->addLinkAtSubString(resend, kResendLink);
}

bool JVAuthCodeView::resendOffered() const { return !m_successTextView->links().empty(); }

std::string JVAuthCodeView::sentLineText() const { return m_successTextView->attStr().string(); }

void JVAuthCodeView::tapResend()
{
    if (!resendOffered())
        return;
    if (m_resendAction)
        m_resendAction();
    m_codeTextField->setText("");
    handleTextChanged();
}

void JVAuthCodeView::shakeCodeViewWithCompletion(std::function<void()> completion)
{
    auto animation = CABasicAnimation::animationWithKeyPath("position");
    CGPoint p = m_codeTextField->layer()->position();
    animation->setFromValue(CGPoint { p.x + 3.5, p.y });
    animation->setToValue(CGPoint { p.x - 3.5, p.y });
    animation->setDuration(0.1);
    animation->setAutoreverses(true);
    animation->setRepeatCount(3);
    animation->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
    m_codeTextField->layer()->addAnimation(animation, "");
    auto generator = std::make_shared<UIImpactFeedbackGenerator>(UIImpactFeedbackStyle::Medium);
    generator->prepare();
    generator->impactOccurred();
    DispatchQueue::main()->after(0.3, [completion] {
        if (completion)
            completion();
    });
}
