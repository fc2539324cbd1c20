/*
 * Draws one alarm source as a two-card stack and measures its row. heightFor needs no cell: it
 * measures the string made by textOf, the same string setItem later shows, so wording and height
 * change together. initView must have built the views before cellWillAppear copies the row from
 * the item and passes its state on to setChecked, setEditMode and setItem. A tap on the selection
 * button flips the cell's own flag and reports through the row's checkedAction.
 */
#include "features/messages/cells/JVMessageAlarmMutableTableViewCell.h"

#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/cells/JVMessageTextView.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageAlarmMutableTableViewCell);

namespace {

UIFontPtr alarmTextFont() { return UIFont::systemFontOfSize(13); }

JarvoSmartMessageListModel shownText(const JarvoSmartMessageListModel& message)
{
    // Plain text (no link) in the cell's font.
    JarvoSmartMessageListModel shown;
    // Only msgContent is filled in; the other fields keep their defaults, so the height is
    // measured for the time and text alone.
    shown.msgContent = JVMessageAlarmMutableTableViewCell::textOf(message);
    return shown;
}

} // namespace

std::string JVMessageAlarmMutableTableViewCell::textOf(const JarvoSmartMessageListModel& message)
{
    NSDateFormatter formatter;
    formatter.setDateStyle(NSDateFormatter::Style::None);
    formatter.setTimeStyle(NSDateFormatter::Style::Medium);
    // The time must be a non-negative count of seconds since 1970, not milliseconds. The formatter
    // is new on each call, and the length of its output depends on the user's locale, so a height
    // must come from this string and not from msgContent alone.
    std::string time = formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(double(std::uint64_t(message.time))));
    return time + " | " + message.msgContent;
}

double JVMessageAlarmMutableTableViewCell::heightFor(const JVMessageCellRow& row, double screenWidth)
{
    // The text runs from the title's left - 4 (16 + 14 + 48 + 12 - 4) to 16 inside the card.
    double card = screenWidth - 32;
    double text = JVMessageContentText::fittedHeight(shownText(row.message), alarmTextFont(), JV_HexColor(0x22242C),
        card - 86 - 16);
    // From top to bottom: 16 above the title, its 20, a gap of 2, the text, 24 below it inside the
    // card, and 22 from the card to the row's end. A text 32 high gives 116, of which the white
    // card takes 94. Change these numbers together with the constraints in initView.
    return 16 + 20 + 2 + text + 24 + 22;
}

void JVMessageAlarmMutableTableViewCell::initView()
{
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(UIColor::clearColor());
    // The list's rows are found by it whether a finder walks cells or content.
    content->setAccessibilityIdentifier("news_list");
    m_layer = std::make_shared<UIView>();
    m_layer->setBackgroundColor(JV_HexColor(0xFBFBFB));
    m_layer->layer()->setCornerRadius(8);
    m_layer->setClipsToBounds(true);
    m_base = std::make_shared<UIView>();
    m_base->setBackgroundColor(UIColor::whiteColor());
    m_base->layer()->setCornerRadius(8);
    m_base->setClipsToBounds(true);
    // The back card goes in first so that the white card covers it.
    content->addSubview(m_layer);
    content->addSubview(m_base);
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_icon->layer()->setCornerRadius(4);
    m_icon->setClipsToBounds(true);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::boldSystemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setTextAlignment(NSTextAlignment::Left);
    m_red = std::make_shared<UIView>();
    m_red->setBackgroundColor(JV_HexColor(0xFF4800));
    m_red->layer()->setCornerRadius(3);
    m_red->setClipsToBounds(true);
    m_red->setHidden(true);
    m_red->setAccessibilityIdentifier("message_unread");
    m_text = std::make_shared<JVMessageTextView>();
    m_text->setFont(alarmTextFont());
    m_text->setTextColor(JV_HexColor(0x22242C));
    m_text->setTextAlignment(NSTextAlignment::Left);
    m_text->setUserInteractionEnabled(false);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_title, m_red, m_text })
        m_base->addSubview(v);
    // The width is read once, when the views are built, so the cards keep it afterwards; heightFor
    // should be given the same screen width.
    double width = JV_ScreenWidth();
    // On a screen 375 wide this card runs from 28 to 347 and the white one from 16 to 359. It ends
    // 12 above the row's bottom against 22 for the white one, so a strip 10 high shows below.
    m_layer->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.left().equalTo(content).offset(28);
        make.width().equalTo(width - 56);
        make.bottom().equalTo(content).offset(-12);
    });
    m_base->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.left().equalTo(content).offset(16);
        make.width().equalTo(width - 32);
        make.bottom().equalTo(content).offset(-22);
    });
    auto base = m_base;
    m_icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(base).offset(14);
        make.size().equalTo(CGSizeMake(48, 48));
    });
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(base).offset(16);
        make.left().equalTo(m_icon->mas_right()).offset(12);
        // The title reaches the card's right edge and so runs under the unread point, which is
        // added later and is therefore drawn on top.
        make.right().equalTo(base);
        make.height().equalTo(20);
    });
    m_red->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(base).offset(10);
        make.right().equalTo(base).offset(-10);
        make.size().equalTo(CGSizeMake(6, 6));
    });
    m_text->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_title->mas_bottom()).offset(2);
        make.left().equalTo(m_title).offset(-4);
        make.right().equalTo(base).offset(-16);
        make.bottom().equalTo(base).offset(-24);
    });
    m_selected = jv_messageSelectionButton();
    // The cell owns the button and the button keeps the handler, so a strong capture would be a
    // cycle that keeps the cell alive.
    std::weak_ptr<JVMessageAlarmMutableTableViewCell> weak = weakFromThis<JVMessageAlarmMutableTableViewCell>();
    m_selected->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->toggle();
    }, UIControlEventTouchUpInside);
    // The button goes on the cell, not on a card, so it stays in place when edit mode moves the
    // cards.
    addSubview(m_selected);
}

void JVMessageAlarmMutableTableViewCell::cellWillAppear()
{
    // Without an item the default row applies: unchecked, not editing and with no callback, so
    // nothing of an earlier row's state stays.
    m_row = item() ? item()->rawModelAs<JVMessageCellRow>() : JVMessageCellRow {};
    // This has to come before setItem, which draws the button from the stored flag.
    setChecked(m_row.checked);
    setEditMode(m_row.editing);
    setItem(m_row.message);
}

void JVMessageAlarmMutableTableViewCell::changeChooseStatue() { jv_showMessageSelection(*m_selected, m_checked); }

void JVMessageAlarmMutableTableViewCell::toggle()
{
    // Only the cell's flag changes, not m_row.checked. The receiver has to record the selection
    // itself, because the next cellWillAppear takes the flag from the row again. It is not told
    // the new state, just the key and the message.
    m_checked = !m_checked;
    changeChooseStatue();
    if (m_row.checkedAction)
        m_row.checkedAction(m_message.msgSrcId, m_message);
}

void JVMessageAlarmMutableTableViewCell::setEditMode(bool editMode)
{
    m_editMode = editMode;
    // Settles pending layout first, so that the animation below covers just the move of the cards.
    layoutIfNeeded();
    double shift = editMode ? -40 : 0;
    auto content = contentView();
    // The widths are fixed, so a new left offset slides the cards and does not stretch them: 28
    // becomes -12 and 16 becomes -24. The offsets are computed from the resting values, so
    // repeated calls do not add up.
    m_layer->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(content).offset(28 + shift); });
    m_base->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(content).offset(16 + shift); });
    std::weak_ptr<JVMessageAlarmMutableTableViewCell> weak = weakFromThis<JVMessageAlarmMutableTableViewCell>();
    // The new offsets take visible effect in the layoutIfNeeded inside the block; without it the
    // cards would not move as part of the animation.
    UIView::animateWithDuration_animations(0.2, [weak, editMode] {
        if (auto self = weak.lock()) {
            self->m_selected->setHidden(!editMode);
            self->layoutIfNeeded();
        }
    });
}

void JVMessageAlarmMutableTableViewCell::setItem(const JarvoSmartMessageListModel& message)
{
    m_message = message;
    changeChooseStatue();
    // Cells are reused, so a message without an icon must clear the image or the previous row's
    // picture would remain.
    if (!message.icon.empty())
        jv_setImageWithURL(m_icon, message.icon);
    else
        m_icon->setImage(nullptr);
    m_title->setText(message.msgTypeContent);
    m_red->setHidden(!message.hasNotRead);
    m_text->setText(textOf(message));
}
