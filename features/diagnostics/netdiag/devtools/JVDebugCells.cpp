/*
 * Builds the five kinds of settings row on top of JVDebugBaseCell, each creating its views on
 * first use and filling them from the row dictionary in parseSpecialProperty(). The switch and the
 * text field load their stored value while parsing, and later send user changes through
 * setStatus(), which stores and reports before mirroring the value into the screen. The action row
 * reports a tap and may push another screen, the label row only displays text, and the text view
 * row scrolls its text inside a fixed height. Target, action and settingsVC should be set before a
 * row is parsed or used, since loading already reaches the screen.
 */
#include "features/diagnostics/netdiag/devtools/JVDebugCells.h"

#include <algorithm>

#include "features/diagnostics/netdiag/devtools/JVBaseSettingsViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVDebugBoolCell);
JV_INSTANCE_VARIABLES(JVDebugBoolCell, m_switch)
JV_REGISTER_CLASS(JVDebugActionCell);
JV_INSTANCE_VARIABLES(JVDebugActionCell, m_detailLabel, m_redDot)
JV_REGISTER_CLASS(JVDebugLabelCell);
JV_INSTANCE_VARIABLES(JVDebugLabelCell, m_detailLabel)
JV_REGISTER_CLASS(JVDebugTextFieldCell);
JV_INSTANCE_VARIABLES(JVDebugTextFieldCell, m_textField)
JV_REGISTER_CLASS(JVDebugTextViewCell);
JV_INSTANCE_VARIABLES(JVDebugTextViewCell, m_scrollView, m_textView)

namespace {

constexpr double kDebugRedDotSize = 10;

std::shared_ptr<UILabel> makeDebugDetailLabel()
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor::darkGrayColor());
    label->setTextAlignment(NSTextAlignment::Right);
    label->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    return label;
}

// The detail label after the name, vertically centred, its right edge
// `trailingInset` before the content's.
void placeDebugDetail(UILabel& detail, double nameRight, double contentWidth, double height, double trailingInset)
{
    // Example: a name ending at 120 in a content width of 320 with an inset of 16 puts the detail
    // at x 130 with width 174. A name that leaves no room gives width 0.
    const double left = nameRight + 10;
    detail.setFrame(CGRect::make(left, 0, std::max(0.0, contentWidth - trailingInset - left), height));
}

// A missing entry and one that is not a string both give the empty string, which callers treat as
// "not given".
std::string debugRowText(const Value& row, std::string_view key)
{
    return row[key].isString() ? row[key].stringValue() : std::string();
}

} // namespace

// Switch.

JVDebugBoolCell::JVDebugBoolCell()
    : JVDebugBaseCell(kClassName)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

std::shared_ptr<UISwitch> JVDebugBoolCell::sw()
{
    if (!m_switch)
        m_switch = std::make_shared<UISwitch>();
    return m_switch;
}

void JVDebugBoolCell::initView()
{
    setAccessoryView(sw());
    // The cell owns the switch and the switch keeps this closure, so a strong capture would form a
    // cycle and the cell would never be freed.
    std::weak_ptr<JVDebugBoolCell> weak = sharedFromThis<JVDebugBoolCell>();
    sw()->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->switchAction();
        },
        UIControlEventValueChanged);
}

void JVDebugBoolCell::parseSpecialProperty(const Value& row)
{
    // Must be set before the key: setUserDefaultKey() may call statusDidLoad() at once, and that
    // reads bindStatus to update the screen.
    bindStatus = debugRowText(row, "bindStatus");
    setUserDefaultKey(debugRowText(row, "key"));
}

void JVDebugBoolCell::statusDidLoad()
{
    // Any non-zero stored number turns the switch on. The mirroring below is needed because
    // loading bypasses setStatus().
    sw()->setOn(status().intValue() != 0);
    bindStatusTo(bindStatus);
}

void JVDebugBoolCell::setStatus(Value value)
{
    // The base stores the value and calls the target's method first, so during that call the
    // screen property named by bindStatus still has its previous value.
    JVDebugBaseCell::setStatus(std::move(value));
    bindStatusTo(bindStatus);
}

void JVDebugBoolCell::switchAction() { setStatus(Value(sw()->isOn())); }

// Action.

JVDebugActionCell::JVDebugActionCell()
    : JVDebugBaseCell(kClassName)
{
}

std::shared_ptr<UILabel> JVDebugActionCell::detailLabel()
{
    if (!m_detailLabel)
        m_detailLabel = makeDebugDetailLabel();
    return m_detailLabel;
}

std::shared_ptr<UIView> JVDebugActionCell::redDot()
{
    if (!m_redDot) {
        m_redDot = std::make_shared<UIView>();
        m_redDot->setBackgroundColor(UIColor::colorWithHex(0xff3b30));
        // Half the side length as radius turns the square view into a circle.
        m_redDot->layer()->setCornerRadius(kDebugRedDotSize / 2);
        m_redDot->layer()->setMasksToBounds(true);
    }
    return m_redDot;
}

void JVDebugActionCell::initView()
{
    contentView()->addSubview(detailLabel());
    contentView()->addSubview(redDot());
}

void JVDebugActionCell::parseSpecialProperty(const Value& row)
{
    // Each of these is assigned even when the row lacks the entry, so parsing a second row into
    // the same cell leaves nothing behind from the first.
    pushVC = debugRowText(row, "pushVC");
    m_showArrow = row["showArrow"].boolValue();
    setAccessoryType(m_showArrow ? UITableViewCellAccessoryType::DisclosureIndicator : UITableViewCellAccessoryType::None);
    const std::string detail = debugRowText(row, "detailText");
    detailLabel()->setText(detail);
    detailLabel()->setHidden(detail.empty());
    // The dot belongs to arrow rows (whatever the arrow's value) without a detail.
    redDot()->setHidden(!(!row["showArrow"].isNil() && row["showRedDot"].boolValue() && detail.empty()));
    setNeedsLayout();
}

void JVDebugActionCell::layoutSubviews()
{
    // The base has to place the name label first, because the detail's left edge is taken from
    // that label's frame.
    JVDebugBaseCell::layoutSubviews();
    const double w = contentView()->bounds().size.width, h = contentView()->bounds().size.height;
    placeDebugDetail(*detailLabel(), nameLabel()->frame().maxX(), w, h, m_showArrow ? 0 : 16);
    // Right-aligned and vertically centred: a content area of 300 by 44 puts the dot at x 290, y
    // 17.
    redDot()->setFrame(CGRect::make(w - kDebugRedDotSize, (h - kDebugRedDotSize) / 2, kDebugRedDotSize, kDebugRedDotSize));
}

void JVDebugActionCell::didSelect()
{
    // The report comes before the push and happens even when there is nothing to push. Parsing an
    // action row sets no status, so the target's action normally receives nil.
    statusDidChanged();
    if (pushVC.empty())
        return;
    auto screen = settingsVC.lock();
    auto next = ClassRegistry::shared().createAs<UIViewController>(pushVC);
    // A released screen, a name that yields no view controller or a screen outside a navigation
    // controller ends the tap here, after the report was made.
    if (!screen || !next || !screen->navigationController())
        return;
    // The pushed screen takes the row's name as its title.
    next->setTitle(name());
    screen->navigationController()->pushViewController(next, true);
}

// Label.

JVDebugLabelCell::JVDebugLabelCell()
    : JVDebugBaseCell(kClassName)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

std::shared_ptr<UILabel> JVDebugLabelCell::detailLabel()
{
    if (!m_detailLabel)
        m_detailLabel = makeDebugDetailLabel();
    return m_detailLabel;
}

void JVDebugLabelCell::initView() { contentView()->addSubview(detailLabel()); }

void JVDebugLabelCell::parseSpecialProperty(const Value& row)
{
    const std::string detail = debugRowText(row, "detailText");
    detailLabel()->setText(detail);
    // An empty detail hides the label, and a later row with text shows it again.
    detailLabel()->setHidden(detail.empty());
    setNeedsLayout();
}

void JVDebugLabelCell::layoutSubviews()
{
    JVDebugBaseCell::layoutSubviews();
    placeDebugDetail(*detailLabel(), nameLabel()->frame().maxX(), contentView()->bounds().size.width,
        contentView()->bounds().size.height, 16);
}

// Text field.

JVDebugTextFieldCell::JVDebugTextFieldCell()
    : JVDebugBaseCell(kClassName)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

std::shared_ptr<UITextField> JVDebugTextFieldCell::textField()
{
    if (!m_textField) {
        m_textField = std::make_shared<UITextField>();
        m_textField->setTextAlignment(NSTextAlignment::Right);
    }
    return m_textField;
}

void JVDebugTextFieldCell::initView()
{
    contentView()->addSubview(textField());
    // Being the delegate is what brings the end of an edit to textFieldDidEndEditing(), the point
    // where typed text becomes the status.
    textField()->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedFromThis<JVDebugTextFieldCell>()));
}

void JVDebugTextFieldCell::parseSpecialProperty(const Value& row)
{
    // Set ahead of the key for the same reason as in the switch row: loading the stored text
    // mirrors it straight away.
    bindStatus = debugRowText(row, "bindStatus");
    setUserDefaultKey(debugRowText(row, "key"));
    textField()->setPlaceholder(debugRowText(row, "placeholder"));
    // Clamped before the cast so that a number from the row cannot become a value outside the
    // range: -1 becomes 0, and anything above DecimalPad becomes DecimalPad.
    textField()->setKeyboardType(UIKeyboardType(std::clamp<std::int64_t>(row["keyboardType"].intValue(), 0,
        std::int64_t(UIKeyboardType::DecimalPad))));
}

void JVDebugTextFieldCell::statusDidLoad()
{
    textField()->setText(status().stringValue());
    bindStatusTo(bindStatus);
}

void JVDebugTextFieldCell::setStatus(Value value)
{
    JVDebugBaseCell::setStatus(std::move(value));
    bindStatusTo(bindStatus);
}

void JVDebugTextFieldCell::layoutSubviews()
{
    JVDebugBaseCell::layoutSubviews();
    const double w = contentView()->bounds().size.width, h = contentView()->bounds().size.height;
    // The field fills the space between the name and a right margin of 20, with a fixed height of
    // 30. With content 320 by 44 and a name ending at 80 it gets x 100, y 7 and width 200.
    const double left = nameLabel()->frame().maxX() + 20;
    textField()->setFrame(CGRect::make(left, (h - 30) / 2, std::max(0.0, w - 20 - left), 30));
}

// Runs at the end of each edit without comparing texts, so leaving the field unchanged still
// stores and reports its text.
void JVDebugTextFieldCell::textFieldDidEndEditing(UITextField& field) { setStatus(Value(field.text())); }

// Text view.

JVDebugTextViewCell::JVDebugTextViewCell()
    : JVDebugBaseCell(kClassName)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

std::shared_ptr<UITextView> JVDebugTextViewCell::textView()
{
    if (!m_textView) {
        m_textView = std::make_shared<UITextView>();
        m_textView->setFont(UIFont::systemFontOfSize(14));
    }
    return m_textView;
}

std::shared_ptr<UIScrollView> JVDebugTextViewCell::scrollView()
{
    if (!m_scrollView)
        m_scrollView = std::make_shared<UIScrollView>();
    return m_scrollView;
}

void JVDebugTextViewCell::initView()
{
    scrollView()->addSubview(textView());
    contentView()->addSubview(scrollView());
    textView()->setDelegate(std::static_pointer_cast<UITextViewDelegate>(sharedFromThis<JVDebugTextViewCell>()));
}

void JVDebugTextViewCell::parseSpecialProperty(const Value& row)
{
    // status() holds the text of the last finished edit, if any, until it is cleared below. A row
    // repeating that text therefore does not set it again, while nil empties the view.
    const Value& text = row["status"];
    if (text.isNil())
        textView()->setText("");
    else if (text.isString() && text != status())
        textView()->setText(text.stringValue());
    // Equal to what the user typed last (or of another kind): left as it is.
    setValueForKey(Value(), "status");
    // A row without "editable" can be edited; only an entry that reads as false locks it.
    textView()->setEditable(row["editable"].isNil() || row["editable"].boolValue());
    m_height = row["height"].isNumber() ? row["height"].doubleValue() : kDefaultHeight;
    // Taken at the next layout, once the text has its width.
    m_scrollToBottom = row["scrollToBottom"].boolValue();
    scrollView()->setContentOffset({ 0, 0 });
    setNeedsLayout();
}

// The row height comes from the dictionary and not from the text, so a long text scrolls instead
// of growing the row.
CGSize JVDebugTextViewCell::sizeThatFits(CGSize size) const { return { size.width, m_height }; }

void JVDebugTextViewCell::layoutSubviews()
{
    JVDebugBaseCell::layoutSubviews();
    scrollView()->setFrame(CGRect::make(0, 0, contentView()->bounds().size.width, m_height));
    // Must run before the scroll below, which depends on the content size computed here.
    fitText();
    if (m_scrollToBottom) {
        // Cleared on first use, so later layouts do not pull the user back to the end. A content
        // height of 200 in a row of 44 gives offset 156, and text that fits gives 0.
        m_scrollToBottom = false;
        scrollView()->setContentOffset({ 0, std::max(0.0, scrollView()->contentSize().height - m_height) });
    }
}

void JVDebugTextViewCell::fitText()
{
    const double width = scrollView()->bounds().size.width;
    // At least the row's height, so a short text still fills the whole row.
    const double height = std::max(m_height, textView()->sizeThatFits({ width, 0 }).height);
    textView()->setFrame(CGRect::make(0, 0, width, height));
    scrollView()->setContentSize({ width, height });
}

void JVDebugTextViewCell::textViewDidEndEditing(UITextView& view) { setStatus(Value(view.text())); }

// Typed lines past the row's height stay reachable.
void JVDebugTextViewCell::textViewDidChange(UITextView&) { fitText(); }
