/*
 * Draws one message of the alarm list as a timeline row: an icon with a line below it, and a white
 * card holding title, text, time and a media area. heightFor computes the row height from the same
 * fonts and gaps that setItem later turns into constraints, so the two must change together.
 * initView builds the lasting parts, and cellWillAppear copies the row's data and passes it on to
 * setChecked, setEditMode and setItem, the last of which rebuilds the card's content. Taps on the
 * text or the media are handed to JVMessageCellActions unless the list is being edited. The free
 * functions supply the selection button and the picture loading.
 */
#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"

#include <cmath>

#include "features/messages/cells/JVMessageAudiosView.h"
#include "features/messages/cells/JVMessageTextView.h"
#include "features/messages/center/JVMessagePicture.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/webimage/JVSealedImageLoader.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageAlarmDetailTableViewCell);

namespace {

// The card's right edge rests 16 points from the screen's edge. Moved by 40 it ends at 56, which
// leaves the 48-point selection button clear.
constexpr double kEditShift = 40;

// Measurements of the media area: the margin on each side, its height, and the space below it.
// Only heightFor uses the space below.
struct Media {
    double inset;
    double height;
    double gap;
};

Media mediaOf(JVMessageAlarmDetailTableViewCell::Style style, const JarvoSmartMessageListModel& message)
{
    switch (style) {
    case JVMessageAlarmDetailTableViewCell::Style::Video: return { 14, 158, 18 };
    case JVMessageAlarmDetailTableViewCell::Style::Audio: return { 14, 64, 18 };
    case JVMessageAlarmDetailTableViewCell::Style::Picture: break;
    }
    // Without a picture the area shrinks to zero height, but its view is still created, so the
    // constraints in setItem need no special case.
    return message.attachPics.empty() ? Media { 16, 0, 10 } : Media { 16, 160, 18 };
}

UIFontPtr detailTitleFont() { return UIFont::boldSystemFontOfSize(16); }
UIFontPtr detailTextFont() { return UIFont::systemFontOfSize(14); }
UIFontPtr detailTimeFont() { return UIFont::systemFontOfSize(12); }
// Rounded up to whole points. heightFor and setItem both go through here, so the reserved and the
// constrained heights agree.
double detailLineOf(const UIFontPtr& font) { return std::ceil(font->lineHeight()); }

} // namespace

std::shared_ptr<UIButton> jv_messageSelectionButton()
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setBackgroundColor(UIColor::clearColor());
    button->setFrame({ JV_ScreenWidth() - 48, 0, 48, 48 });
    button->setImage(UIImage::imageNamed("jv_message_unchecked"), UIControlStateNormal);
    auto checked = UIImage::imageNamed("jv_message_checked");
    // Template rendering makes the checked image take the button's tint, which
    // jv_showMessageSelection sets.
    button->setImage(checked ? checked->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr,
        UIControlStateSelected);
    button->setAccessibilityIdentifier("news_delete");
    return button;
}

// Only changes the look and reports nothing. The tint comes from the theme, with a fixed blue when
// there is no theme, and is cleared when unchecked.
void jv_showMessageSelection(UIButton& button, bool checked)
{
    button.setSelected(checked);
    auto theme = JVTheme::theme();
    button.setTintColor(checked ? (theme ? theme->primary_button_bg_color() : JV_HexColor(0x097FFF)) : nullptr);
}

// A sealed picture goes through the decoding loader, a plain one through the URL loader, and with
// neither the view is left as it is.
void jv_showMessagePicture(const std::shared_ptr<UIImageView>& view, const std::string& attachPics)
{
    auto picture = JVMessagePicture::of(attachPics);
    if (picture.sealed) {
        // Opened with the camera picture coder; one that does not open says so.
        view->setBackgroundColor(JV_HexColor(0xEEEFF2));
        // The load may finish after the row was rebuilt, so the view is held weakly and a late
        // failure finds nothing to label.
        std::weak_ptr<UIImageView> weak = view;
        jv_setSealedImage(view, picture.sealedAddress, picture.sealedKey,
            [weak](UIImagePtr image, const std::optional<NSError>&) {
                if (auto v = weak.lock(); v && !image)
                    jv_showSealedPictureLabel(v);
            });
    } else if (!picture.url.empty()) {
        jv_setImageWithURL(view, picture.url);
    }
}

void jv_showSealedPictureLabel(const std::shared_ptr<UIImageView>& view)
{
    auto sealed = std::make_shared<UILabel>();
    sealed->setFont(UIFont::systemFontOfSize(12));
    sealed->setTextColor(JV_HexColor(0x6B6F7A));
    sealed->setTextAlignment(NSTextAlignment::Center);
    sealed->setNumberOfLines(2);
    sealed->setText(jv_localized("jv_message_picture_sealed"));
    sealed->setAccessibilityIdentifier("message_picture_sealed");
    view->setBackgroundColor(JV_HexColor(0xEEEFF2));
    // The label must be inside the view before its edges can be constrained to it.
    view->addSubview(sealed);
    sealed->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(view); });
}

// The first match wins: a message with both a clip and a sound is shown as a video. Picture is
// also the answer for a message with no attachment at all.
JVMessageAlarmDetailTableViewCell::Style JVMessageAlarmDetailTableViewCell::styleOf(const JarvoSmartMessageListModel& message)
{
    if (!message.attachVideos.empty())
        return Style::Video;
    if (!message.attachAudios.empty())
        return Style::Audio;
    return Style::Picture;
}

// Adds up the row from top to bottom. On a 375-point screen the card is 310 wide and the text is
// measured at 296. With a title line of 20, text of 34, a time line of 15 and a picture, the sum
// is 15 + 20 + 2 + 34 + 2 + 15 + 14 + 160 + 18 + 24 = 304. The last 24 is the space under the
// card. setItem measures against JV_ScreenWidth(), so the width passed in should be the same.
double JVMessageAlarmDetailTableViewCell::heightFor(const JVMessageCellRow& row, double screenWidth)
{
    double card = screenWidth - 65;
    double text = JVMessageContentText::fittedHeight(row.message, detailTextFont(), JV_HexColor(0x22242C), card - 14);
    Media media = mediaOf(styleOf(row.message), row.message);
    return 15 + detailLineOf(detailTitleFont()) + 2 + text + 2 + detailLineOf(detailTimeFont()) + 14 + media.height + media.gap + 24;
}

void JVMessageAlarmDetailTableViewCell::initView()
{
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(UIColor::clearColor());
    // The list's rows are found by it whether a finder walks cells or content.
    content->setAccessibilityIdentifier("news_list");
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleToFill);
    m_icon->layer()->setCornerRadius(4);
    m_icon->setClipsToBounds(true);
    m_icon->setAccessibilityIdentifier("message_alarm_icon");
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xDFDFDF));
    m_base = std::make_shared<UIView>();
    m_base->setBackgroundColor(UIColor::whiteColor());
    m_base->layer()->setCornerRadius(8);
    m_base->setClipsToBounds(true);
    content->addSubview(m_icon);
    content->addSubview(m_line);
    content->addSubview(m_base);
    m_icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(18);
        make.top().equalTo(content).offset(11);
        make.size().equalTo(CGSizeMake(18, 18));
    });
    // Runs from under the icon, on its centre line, to the bottom of the row, so it leads on to
    // the next row's icon.
    m_line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(27);
        make.width().equalTo(1);
        make.top().equalTo(m_icon->mas_bottom()).offset(8);
        make.bottom().equalTo(content);
    });
    m_base->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.left().equalTo(content).offset(49);
        // The width is fixed instead of tying the right edge, so the edit shift slides the card
        // sideways without squeezing it and the measured text height stays valid.
        make.width().equalTo(JV_ScreenWidth() - 65);
        make.bottom().equalTo(content).offset(-24);
    });
    m_selected = jv_messageSelectionButton();
    std::weak_ptr<JVMessageAlarmDetailTableViewCell> weak = weakFromThis<JVMessageAlarmDetailTableViewCell>();
    m_selected->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->toggle();
    }, UIControlEventTouchUpInside);
    // Added to the cell and not to the content view, and given a frame of its own, so the button
    // stays put while the other parts shift.
    addSubview(m_selected);
}

void JVMessageAlarmDetailTableViewCell::cellWillAppear()
{
    // A cell without an item falls back to an empty row. The copy is made first because the toggle
    // and media handlers read their callbacks from it.
    m_row = item() ? item()->rawModelAs<JVMessageCellRow>() : JVMessageCellRow {};
    // The icon is the page's, fixed when the cell is made.
    if (!m_iconFixed) {
        m_icon->setImage(UIImage::imageNamed(m_row.viewType == 1 ? kEmergencyIcon : kNormalIcon));
        m_iconFixed = true;
    }
    setChecked(m_row.checked);
    setEditMode(m_row.editing);
    setItem(m_row.message, m_row.isLastCell);
}

// Sets state and look without calling the row's action, so filling a cell from its data does not
// count as a tap.
void JVMessageAlarmDetailTableViewCell::setChecked(bool checked)
{
    m_checked = checked;
    jv_showMessageSelection(*m_selected, checked);
}

// The user's path. The list learns of the change only through checkedAction; the next
// cellWillAppear shows whatever the item then says, not what was toggled here.
void JVMessageAlarmDetailTableViewCell::toggle()
{
    setChecked(!m_checked);
    if (m_row.checkedAction)
        m_row.checkedAction(m_message.msgId, m_message);
}

void JVMessageAlarmDetailTableViewCell::setEditMode(bool editMode)
{
    m_editMode = editMode;
    // Settles pending layout first, so that the animation below covers only the shift.
    layoutIfNeeded();
    double shift = editMode ? -kEditShift : 0;
    auto content = contentView();
    // The offsets are computed from the resting positions, not the current ones, so repeating the
    // same mode does not move anything further. In edit mode the card's left goes from 49 to 9.
    m_base->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(content).offset(49 + shift); });
    m_icon->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(content).offset(18 + shift); });
    m_line->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(content).offset(27 + shift); });
    std::weak_ptr<JVMessageAlarmDetailTableViewCell> weak = weakFromThis<JVMessageAlarmDetailTableViewCell>();
    UIView::animateWithDuration_animations(0.2, [weak, editMode] {
        if (auto self = weak.lock()) {
            self->m_selected->setHidden(!editMode);
            self->layoutIfNeeded();
        }
    });
}

// Discards the card's content and builds it anew, since the media view's type depends on the
// message. Icon, line, card and selection button are kept from initView.
void JVMessageAlarmDetailTableViewCell::setItem(const JarvoSmartMessageListModel& message, bool isLastCell)
{
    m_message = message;
    m_line->setHidden(isLastCell);
    m_style = styleOf(message);
    // Walks a copy, because removing a view changes the parent's list during the loop.
    for (const auto& sub : std::vector(m_base->subviews()))
        sub->removeFromSuperview();

    std::weak_ptr<JVMessageAlarmDetailTableViewCell> weak = weakFromThis<JVMessageAlarmDetailTableViewCell>();
    auto title = std::make_shared<UILabel>();
    title->setFont(detailTitleFont());
    title->setTextColor(JV_HexColor(0x22242C));
    title->setText(message.msgTypeContent);
    m_text = std::make_shared<JVMessageTextView>();
    m_text->setTextAlignment(NSTextAlignment::Left);
    m_text->setAccessibilityIdentifier("message_view_more");
    JVMessageContentText::apply(*m_text, message, detailTextFont(), JV_HexColor(0x22242C));
    // The cell owns the text view and thereby the recogniser, so a strong reference in the handler
    // would form a cycle and keep the cell alive.
    m_text->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& recogniser) {
        if (auto self = weak.lock())
            self->tappedTextView(recogniser);
    }));
    auto time = std::make_shared<UILabel>();
    time->setFont(detailTimeFont());
    time->setTextColor(JV_HexColor(0x81828B));
    time->setText(message.dateTime);

    if (m_style == Style::Audio) {
        auto audio = std::make_shared<JVMessageAudiosView>();
        audio->setAccessibilityIdentifier("message_audio");
        audio->setAccessibilityLabel(jv_localized("jv_accessibility_message_sound"));
        audio->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->mediaTapped();
        }, UIControlEventTouchUpInside);
        m_media = audio;
    } else {
        auto picture = std::make_shared<UIImageView>();
        picture->setContentMode(UIViewContentMode::ScaleAspectFill);
        picture->layer()->setCornerRadius(4);
        picture->setClipsToBounds(true);
        // Image views ignore touches by default; without this the tap recogniser below would never
        // fire.
        picture->setUserInteractionEnabled(true);
        picture->setAccessibilityIdentifier(m_style == Style::Video ? "message_video" : "message_picture");
        picture->setAccessibilityLabel(
            jv_localized(m_style == Style::Video ? "jv_accessibility_message_clip" : "jv_accessibility_message_picture"));
        picture->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->mediaTapped();
        }));
        jv_showMessagePicture(picture, message.attachPics);
        // A message treated as a picture still gets the play icon if its first listed attachment
        // is a video.
        bool playIcon = m_style == Style::Video
            || (!message.attachPicList.empty() && message.attachPicList.front().isVideo);
        if (playIcon) {
            auto play = std::make_shared<UIImageView>(UIImage::imageNamed("jv_message_video_play_icon"));
            play->setContentMode(UIViewContentMode::ScaleAspectFit);
            picture->addSubview(play);
            play->mas_makeConstraints([&](ConstraintMaker& make) {
                make.center().equalTo(picture);
                make.size().equalTo(CGSizeMake(52, 52));
            });
        }
        m_media = picture;
    }
    // All four must be in the card before the constraints below tie them to it and to each other.
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { title, m_text, time, m_media })
        m_base->addSubview(v);

    double cardWidth = JV_ScreenWidth() - 65;
    Media media = mediaOf(m_style, message);
    double textHeight = JVMessageContentText::fittedHeight(message, detailTextFont(), JV_HexColor(0x22242C), cardWidth - 14);
    // A video's title gets no right limit; with the other styles it stops 14 points before the
    // card's edge.
    bool bounded = m_style != Style::Video;
    auto base = m_base;
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(base).offset(14);
        make.top().equalTo(base).offset(15);
        make.height().equalTo(detailLineOf(detailTitleFont()));
        if (bounded)
            make.right().lessThanOrEqualTo(base).offset(-14);
    });
    m_text->mas_makeConstraints([&](ConstraintMaker& make) {
        // The text starts 4 points left of the title, at 10, and ends 4 before the card's edge.
        // That leaves the card's width less 14, exactly the width its height was measured for.
        make.left().equalTo(title).offset(-4);
        make.right().equalTo(base).offset(-4);
        make.top().equalTo(title->mas_bottom()).offset(2);
        make.height().equalTo(textHeight);
    });
    time->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(base).offset(14);
        make.right().lessThanOrEqualTo(base).offset(-14);
        make.top().equalTo(m_text->mas_bottom()).offset(2);
        make.height().equalTo(detailLineOf(detailTimeFont()));
    });
    // Closes the chain from title to media. Nothing ties the media to the card's foot; the space
    // below it comes from the height heightFor returned.
    m_media->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(base).offset(media.inset);
        make.right().equalTo(base).offset(-media.inset);
        make.top().equalTo(time->mas_bottom()).offset(14);
        make.height().equalTo(media.height);
    });
}

void JVMessageAlarmDetailTableViewCell::tappedTextView(UIGestureRecognizer& recogniser)
{
    // Acts once per tap, when the gesture has ended, and not while the list is being edited.
    if (recogniser.state() != UIGestureRecognizerState::Ended || m_editMode || !m_text)
        return;
    // Only a tap on the action link counts. A point with no link yields an empty optional, which
    // never equals the link's address.
    if (m_text->linkAtPoint(recogniser.locationInView(m_text.get())) == std::optional<std::string>(kJVMessageActionURL))
        JVMessageCellActions::followLink(m_message);
}

void JVMessageAlarmDetailTableViewCell::mediaTapped()
{
    if (m_editMode)
        return;
    // Uses the style setItem stored, so the action matches the view on display. A picture also
    // passes on the row's own action block, taken in cellWillAppear.
    switch (m_style) {
    case Style::Video: JVMessageCellActions::openMedia(m_message, 0); break;
    case Style::Audio: JVMessageCellActions::openMedia(m_message, 1); break;
    case Style::Picture: JVMessageCellActions::openAttachment(m_message, m_row.actionBlock); break;
    }
}
