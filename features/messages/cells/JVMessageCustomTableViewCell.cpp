/*
 * Draws one home message or notification, with an optional picture, and measures its row. The list
 * type decides the icon's width and with it where title and text start, so heightFor and setItem
 * must be given the same type. initView makes the constraints that stay; setItem remakes those of
 * the icon and the picture for each message, and the text hangs between the title and the picture.
 * cellWillAppear drives it all from the row, and taps go out through JVMessageCellActions or the
 * row's checkedAction.
 */
#include "features/messages/cells/JVMessageCustomTableViewCell.h"

#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/cells/JVMessageTextView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageCustomTableViewCell);

namespace {

UIFontPtr noticeTextFont() { return UIFont::systemFontOfSize(13); }

// The text runs from the title's left - 4 to 16 inside the card; the
// title starts 12 right of the icon, which is 48 wide on type 1 lists.
double noticeTextWidth(long type, double screenWidth)
{
    double icon = type == 1 ? 48 : 0;
    // On a screen 375 wide the card is 343. Type 1 leaves 343 - 70 - 16 = 257 for the text; with
    // no icon width it is 343 - 22 - 16 = 305.
    return (screenWidth - 32) - (14 + icon + 12 - 4) - 16;
}

} // namespace

std::string JVMessageCustomTableViewCell::timeText(std::int64_t time)
{
    NSDateFormatter formatter;
    formatter.setDateStyle(NSDateFormatter::Style::None);
    formatter.setTimeStyle(NSDateFormatter::Style::Medium);
    // The value must be a non-negative count of seconds since 1970.
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(double(std::uint64_t(time))));
}

double JVMessageCustomTableViewCell::heightFor(const JVMessageCellRow& row, double screenWidth)
{
    // Measures the message itself, with the same font and colour that setItem passes to apply. If
    // the two calls differ, the text may no longer fit the row.
    double text = JVMessageContentText::fittedHeight(row.message, noticeTextFont(), JV_HexColor(0x22242C),
        noticeTextWidth(row.listType, screenWidth));
    // Without a picture: 16 + 20 + 2 above the text, then 8, a picture of height 0, 10 below it
    // and 14 under the card, which makes 70. With one, the picture takes 160 and the gap below it
    // is 18, which makes 238. These sums follow the constraints in initView and setItem.
    return (row.message.attachPics.empty() ? 70 : 238) + text;
}

void JVMessageCustomTableViewCell::initView()
{
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(UIColor::clearColor());
    // The list's rows are found by it whether a finder walks cells or content.
    content->setAccessibilityIdentifier("news_list");
    m_base = std::make_shared<UIView>();
    m_base->setBackgroundColor(UIColor::whiteColor());
    m_base->layer()->setCornerRadius(8);
    m_base->setClipsToBounds(true);
    content->addSubview(m_base);
    m_base->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.left().equalTo(content).offset(16);
        make.bottom().equalTo(content).offset(-14);
        make.width().equalTo(JV_ScreenWidth() - 32);
    });
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleToFill);
    m_icon->layer()->setCornerRadius(4);
    m_icon->setClipsToBounds(true);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::boldSystemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setTextAlignment(NSTextAlignment::Left);
    // A long title gives way; the time stays whole.
    m_title->setContentHuggingPriority(251, UILayoutConstraintAxis::Horizontal);
    m_date = std::make_shared<UILabel>();
    m_date->setFont(UIFont::systemFontOfSize(12));
    m_date->setTextColor(JV_HexColor(0x22242C));
    m_date->setAlpha(0.3);
    m_date->setTextAlignment(NSTextAlignment::Right);
    // One above the default 750 that the title keeps, so when both do not fit it is the title that
    // is shortened.
    m_date->setContentCompressionResistancePriority(751, UILayoutConstraintAxis::Horizontal);
    m_text = std::make_shared<JVMessageTextView>();
    m_text->setTextAlignment(NSTextAlignment::Left);
    m_text->setAccessibilityIdentifier("message_view_more");
    // Shared by the three handlers below. The cell owns the views that keep them, so a strong
    // capture would keep the cell alive.
    std::weak_ptr<JVMessageCustomTableViewCell> weak = weakFromThis<JVMessageCustomTableViewCell>();
    m_text->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& recogniser) {
        if (auto self = weak.lock())
            self->tappedTextView(recogniser);
    }));
    m_picture = std::make_shared<UIImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleToFill);
    m_picture->layer()->setCornerRadius(4);
    m_picture->setClipsToBounds(true);
    // Image views ignore touches by default, so the tap recogniser would not fire without this.
    m_picture->setUserInteractionEnabled(true);
    m_picture->setAccessibilityIdentifier("message_picture");
    m_picture->setAccessibilityLabel(jv_localized("jv_accessibility_message_picture"));
    m_picture->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->pictureTapped();
    }));
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_date, m_title, m_picture, m_text })
        m_base->addSubview(v);
    auto base = m_base;
    m_date->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(base).offset(16);
        make.right().equalTo(base).offset(-18);
        make.height().equalTo(18);
    });
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(base).offset(16);
        // The icon has no constraints yet. setItem adds them, so the title's and the text's left
        // edges are settled only after its first call.
        make.left().equalTo(m_icon->mas_right()).offset(12);
        make.right().equalTo(m_date->mas_left()).offset(-5);
        make.height().equalTo(20);
    });
    m_text->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_title->mas_bottom()).offset(2);
        make.left().equalTo(m_title).offset(-4);
        // The text ends above the picture, even when that has no height, so setItem has to place
        // the picture for messages without one too.
        make.bottom().equalTo(m_picture->mas_top()).offset(-8);
        make.right().equalTo(base).offset(-16);
    });
    m_selected = jv_messageSelectionButton();
    m_selected->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->toggle();
    }, UIControlEventTouchUpInside);
    // Added to the cell and not to the card, so the button stays put when the card slides.
    addSubview(m_selected);
}

void JVMessageCustomTableViewCell::cellWillAppear()
{
    // A missing item gives a default row: unchecked, not editing, list type 1 and no callbacks.
    m_row = item() ? item()->rawModelAs<JVMessageCellRow>() : JVMessageCellRow {};
    // The flag is only stored here; setItem below draws it on the button.
    setChecked(m_row.checked);
    setEditMode(m_row.editing);
    setItem(m_row.message, m_row.listType);
}

void JVMessageCustomTableViewCell::changeChooseStatue() { jv_showMessageSelection(*m_selected, m_checked); }

void JVMessageCustomTableViewCell::toggle()
{
    // The flip stays in the cell and does not reach m_row.checked. Whoever receives the report
    // must keep the selection, or the next cellWillAppear undoes it.
    m_checked = !m_checked;
    changeChooseStatue();
    if (!m_row.checkedAction)
        return;
    // The key follows m_type, the type the cell was first given, not the current row's listType.
    // For a type other than 0, 1 or 2 the button still changes but nothing is reported.
    if (m_type == 0)
        m_row.checkedAction(m_message.msgSrcId, m_message);
    else if (m_type == 1 || m_type == 2)
        m_row.checkedAction(m_message.msgId, m_message);
}

void JVMessageCustomTableViewCell::setEditMode(bool editMode)
{
    m_editMode = editMode;
    // Finishes layout that is still pending, so that it does not become part of the animation.
    layoutIfNeeded();
    auto content = contentView();
    // The card's width is fixed, so it slides from 16 to -24 as a whole. Both values are absolute,
    // so setting the same mode twice does no harm.
    m_base->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(content).offset(editMode ? -24 : 16); });
    std::weak_ptr<JVMessageCustomTableViewCell> weak = weakFromThis<JVMessageCustomTableViewCell>();
    UIView::animateWithDuration_animations(0.2, [weak, editMode] {
        if (auto self = weak.lock()) {
            self->m_selected->setHidden(!editMode);
            self->layoutIfNeeded();
        }
    });
}

void JVMessageCustomTableViewCell::setItem(const JarvoSmartMessageListModel& message, long type)
{
    m_message = message;
    // The list type given at creation stays; this one sizes the icon.
    if (m_type < 0)
        m_type = type;
    changeChooseStatue();
    auto base = m_base;
    // Remade and not updated, because the types set different constraints. A remake drops the old
    // ones, so the position has to be given again as well. For type 2 the title then starts at 14
    // + 0 + 12 = 26, against 74 for type 1.
    m_icon->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(base).offset(14);
        if (type == 1) {
            make.size().equalTo(CGSizeMake(48, 48));
        } else if (type == 2) {
            make.width().equalTo(0);
            make.height().equalTo(48);
        }
    });
    if (!message.icon.empty())
        jv_setImageWithURL(m_icon, message.icon);
    else
        m_icon->setImage(nullptr);
    m_date->setText(timeText(message.time));
    m_title->setText(message.msgTypeContent);
    // A reused cell may still carry the label of a sealed picture. The loop runs over a copy,
    // because removal changes the list of subviews. This clearing must come before the new picture
    // is shown, or it would wipe that one's label.
    for (const auto& sub : std::vector(m_picture->subviews()))
        sub->removeFromSuperview();
    m_picture->setImage(nullptr);
    m_picture->setBackgroundColor(nullptr);
    bool picture = !message.attachPics.empty();
    // With no picture the view stays in the layout at height 0, so the text still has something to
    // end above.
    m_picture->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(picture ? 160 : 0);
        make.bottom().equalTo(base).offset(picture ? -18 : -10);
        make.left().equalTo(base).offset(16);
        make.right().equalTo(base).offset(-16);
    });
    if (picture)
        jv_showMessagePicture(m_picture, message.attachPics);
    JVMessageContentText::apply(*m_text, message, noticeTextFont(), JV_HexColor(0x22242C));
}

void JVMessageCustomTableViewCell::tappedTextView(UIGestureRecognizer& recogniser)
{
    // Acts once, when the tap has ended; in edit mode the link is inactive.
    if (recogniser.state() != UIGestureRecognizerState::Ended || m_editMode)
        return;
    // The point is taken in the text view's own coordinates. Where there is no link the result is
    // empty and compares unequal, so such a tap does nothing.
    if (m_text->linkAtPoint(recogniser.locationInView(m_text.get())) == std::optional<std::string>(kJVMessageActionURL))
        JVMessageCellActions::followLink(m_message);
}

void JVMessageCustomTableViewCell::pictureTapped()
{
    // What opens comes from attachPicList, while the picture shown comes from attachPics, so a
    // visible picture opens only if that list has exactly one entry.
    if (!m_editMode)
        JVMessageCellActions::openAttachment(m_message, m_row.actionBlock);
}
