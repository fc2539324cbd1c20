#include "features/scene/condition/JVGeoFenceSearchBar.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIKeyboardManager.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVGeoFenceSearchBar);
JV_INSTANCE_VARIABLES(JVGeoFenceSearchBar, m_bkView, m_searchImageView, m_textField, m_clearView)

namespace {

UIColorPtr loweredTextColour() { return UIColor::colorWithRed(162 / 255.0, 163 / 255.0, 170 / 255.0); }

// A tap that ends on `view` runs `action`; the bar owns the view, which
// owns the recogniser, so the action never outlives the bar.
void onTap(UIView& view, std::function<void()> action)
{
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([action = std::move(action)](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Ended)
            action();
    });
    view.addGestureRecognizer(tap);
}

} // namespace

JVGeoFenceSearchBar::JVGeoFenceSearchBar(const CGRect& frame)
    : UIView(frame)
    , m_bkView(std::make_shared<UIView>())
    , m_searchImageView(std::make_shared<UIImageView>(UIImage::imageNamed(kSearchImage)))
    , m_textField(std::make_shared<UITextField>())
{
    layer()->setCornerRadius(3);
    setClipsToBounds(true);
    m_bkView->setBackgroundColor(UIColor::whiteColor());
    addSubview(m_bkView);
    onTap(*m_bkView, [this] {
        if (m_didTapBlock)
            m_didTapBlock();
    });

    m_searchImageView->setAccessibilityIdentifier("geofence_search_icon");
    // The icon, field and clear image lie on the background, so a tap on
    // the lowered field is the background's.
    m_bkView->addSubview(m_searchImageView);
    onTap(*m_searchImageView, [this] {
        if (m_didTapBack)
            m_didTapBack();
    });

    m_textField->setUserInteractionEnabled(false);
    m_textField->setTextColor(loweredTextColour());
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextAlignment(NSTextAlignment::Left);
    m_textField->setAccessibilityIdentifier("geofence_search");
    // Keeps the text clear of the clear image.
    m_textField->setRightView(std::make_shared<UIView>(CGRect::make(0, 0, kClearSide, kClearSide)));
    m_textField->addTarget([this](UIControl& field) { textFieldDidChange(static_cast<UITextField&>(field)); },
        UIControlEventEditingChanged);
    m_bkView->addSubview(m_textField);
    setEditingStatus(false);
}

const std::shared_ptr<UIImageView>& JVGeoFenceSearchBar::clearView()
{
    if (!m_clearView) {
        m_clearView = std::make_shared<UIImageView>(UIImage::imageNamed(kClearImage));
        m_clearView->setContentMode(UIViewContentMode::Center);
        m_clearView->setHidden(true);
        m_clearView->setUserInteractionEnabled(true);
        m_clearView->setAccessibilityIdentifier("setpw_delete");
        m_clearView->setAccessibilityLabel(jv_localized("jv_accessibility_clear"));
        onTap(*m_clearView, [this] { handelClear(); });
        m_bkView->addSubview(m_clearView);
        setNeedsLayout();
    }
    return m_clearView;
}

void JVGeoFenceSearchBar::refreshViewWithData(const std::optional<std::string>& text)
{
    m_textField->setText(text && !text->empty() ? *text : jv_localized("jv_geofence_search"));
}

void JVGeoFenceSearchBar::setEditingStatus(bool raised)
{
    m_raised = raised;
    if (raised) {
        // A touch outside the field keeps the keyboard: the map beside it
        // and the list under it are still being used.
        if (!m_keepsTyping) {
            m_keepsTyping = true;
            UIKeyboardManager::sharedManager()->keepTypingOnTouchesIn(sharedFromThis<JVGeoFenceSearchBar>());
        }
        m_searchImageView->setUserInteractionEnabled(true);
        m_textField->setUserInteractionEnabled(true);
        // The prompt gives way to what is typed, else the typing would
        // join it ("Search for a placeCentral Park"). Set in code, it
        // searches nothing.
        if (m_textField->text() == jv_localized("jv_geofence_search"))
            m_textField->setText("");
        m_textField->becomeFirstResponder();
        m_textField->setTextColor(JV_HexColor(0x22242C));
        m_searchImageView->setImage(UIImage::imageNamed(kBackImage));
        clearView()->setHidden(m_textField->text().empty());
    } else {
        clearView()->setHidden(true);
        m_textField->resignFirstResponder();
        // Lowered empty, the bar names the place as it did without a name.
        if (m_textField->text().empty())
            refreshViewWithData(std::nullopt);
        m_textField->setTextColor(loweredTextColour());
        m_searchImageView->setImage(UIImage::imageNamed(kSearchImage));
        m_searchImageView->setUserInteractionEnabled(false);
        m_textField->setUserInteractionEnabled(false);
    }
    m_searchImageView->setAccessibilityLabel(jv_localized(raised ? "jv_accessibility_back" : "jv_geofence_search"));
}

void JVGeoFenceSearchBar::textFieldDidChange(UITextField& field)
{
    clearView()->setHidden(field.text().empty());
    if (m_didTextChanged)
        m_didTextChanged(field.text());
}

void JVGeoFenceSearchBar::handelClear()
{
    // Set in code, the text sends no change: clearing searches nothing.
    m_textField->setText("");
}

void JVGeoFenceSearchBar::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const double w = b.size.width, h = b.size.height;
    m_bkView->setFrame(b);
    m_searchImageView->setFrame(CGRect::make(kIconLeft, (h - kIconSide) / 2, kIconSide, kIconSide));
    const double fieldLeft = m_searchImageView->frame().maxX() + 16;
    m_textField->setFrame(CGRect::make(fieldLeft, 0, std::max(0.0, w - 48 - kIconSide), h));
    if (m_clearView)
        m_clearView->setFrame(CGRect::make(m_textField->frame().maxX() - kClearInset - kClearSide, (h - kClearSide) / 2, kClearSide, kClearSide));
}
