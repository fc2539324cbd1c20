/*
 * Draws one alarm message as a table row: a mark, the time, the type, a description of up to two
 * lines and, below them, a picture or a sound strip. The constructor builds every view once;
 * setModel then fills and hides them for the row at hand, and layoutSubviews places them. One
 * function decides the row's kind for both the height and the drawing, so the two agree on what is
 * shown. Row height is computed statically, before a cell exists, from the same margins, aspect
 * ratios and text measurement that the layout uses, so a change to one side needs the same change
 * on the other. Taps go to a weakly held delegate.
 */
#include "features/camera/message/JVDetectMediaCell.h"

#include <cmath>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDetectMediaCell);

namespace {
// The mark's left margin, its width and the gap after it: 48 in all, matching the frame that
// layoutSubviews gives m_icon. With kRight also 48, a 375 wide row leaves a 279 wide column for
// text and media.
constexpr double kLeft = 15 + 18 + 15;
constexpr double kRight = 48;

// As in UIKit, a line count of 0 sets no limit.
std::shared_ptr<UILabel> label(double size, double alpha, int lines)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(UIColor::colorWithWhite(1, alpha));
    l->setNumberOfLines(lines);
    return l;
}

bool hasVideo(const JVCameraMessageListModel& m) { return !m.attachVideos.empty(); }

// The sound strip's height to its width.
constexpr double kAudioAspect = 0.227;

} // namespace

JVDetectMediaCell::JVDetectMediaCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAccessibilityIdentifier("jarvo_ipc_msg_check");
    m_icon = std::make_shared<UIImageView>();
    m_time = label(12, 0.4, 1);
    m_action = label(15, 1, 0);
    m_desc = label(13, 0.8, 2);
    m_picture = std::make_shared<UIImageView>();
    m_picture->setBackgroundColor(JV_HexColor(0x2F3139));
    m_picture->setClipsToBounds(true);
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    // Image views ignore touches by default, so without this the tap recogniser below would never
    // fire.
    m_picture->setUserInteractionEnabled(true);
    m_picture->setAccessibilityIdentifier("jarvo_ipc_msg_picture");
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The recognisers live in this cell's views.
    tap->addTarget([this](UIGestureRecognizer&) {
        auto delegate = m_delegate.lock();
        if (!delegate)
            return;
        // m_model is the copy setModel stored, so the tap follows the row shown now, not the one
        // shown when the recogniser was made.
        if (hasVideo(m_model))
            delegate->mediaCellDidSelectedVideo(*this);
        else
            delegate->mediaCellDidSelectedImage(*this);
    });
    m_picture->addGestureRecognizer(tap);
    m_videoSign = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_message_video_sign"));

    m_audioArea = std::make_shared<UIView>();
    m_audioArea->setBackgroundColor(JV_HexColor(0x1E1E1E));
    m_audioArea->layer()->setCornerRadius(4);
    m_audioArea->setClipsToBounds(true);
    m_audioArea->setAccessibilityIdentifier("jarvo_ipc_msg_audio");
    // Note, length and arrow are pictures; a screen reader says what the strip does.
    m_audioArea->setAccessibilityLabel(jv_localized("jv_accessibility_message_sound"));
    auto audioTap = std::make_shared<UITapGestureRecognizer>();
    audioTap->addTarget([this](UIGestureRecognizer&) {
        if (auto delegate = m_delegate.lock())
            delegate->mediaCellDidSelectedAudio(*this);
    });
    m_audioArea->addGestureRecognizer(audioTap);
    m_audioStack = std::make_shared<UIView>();
    // Lets a touch on the note, length or arrow fall through to m_audioArea, which holds the
    // recogniser.
    m_audioStack->setUserInteractionEnabled(false);
    m_music = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("music"));
    m_music->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_audioDuration = label(15, 0.7, 1);
    m_audioArrow = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("right_arrow"));
    m_audioArrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_music, m_audioDuration, m_audioArrow })
        m_audioStack->addSubview(part);
    m_audioArea->addSubview(m_audioStack);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_time, m_action, m_desc, m_picture, m_audioArea })
        contentView()->addSubview(part);
    // Being a subview of the picture, the sign is placed in the picture's coordinates and
    // disappears whenever the picture is hidden.
    m_picture->addSubview(m_videoSign);
}

// The order of the tests is the priority: a message with both a sound and a clip is Audio, and one
// with a clip and a still is Video, the still serving as its preview.
JVDetectMediaCell::Kind JVDetectMediaCell::kindOf(const JVCameraMessageListModel& m)
{
    if (!m.attachAudios.empty())
        return Kind::Audio;
    if (hasVideo(m))
        return Kind::Video;
    if (!m.attachPics.empty())
        return Kind::Picture;
    return Kind::Text;
}

// Splits "address@key" only when there is exactly one '@' with text on both sides: "a@k" gives "a"
// and "k", while "a", "@k", "a@" and "a@b@k" give nothing. setModel then loads the whole string as
// a plain address.
std::optional<std::pair<std::string, std::string>> JVDetectMediaCell::sealedPicture(const std::string& reference)
{
    auto at = reference.find('@');
    if (at == std::string::npos || reference.find('@', at + 1) != std::string::npos || at == 0 || at + 1 == reference.size())
        return std::nullopt;
    return std::pair { reference.substr(0, at), reference.substr(at + 1) };
}

double JVDetectMediaCell::descriptionHeight(const std::string& text, double textWidth)
{
    // Measured as the label draws it: up to two lines, at least one.
    auto measure = label(13, 0.8, 2);
    // The font size and line limit must stay those of m_desc in the constructor, or the reserved
    // height won't fit the drawn text.
    measure->setText(text);
    double fit = measure->sizeThatFits({ std::max(1.0, textWidth), 1000 }).height;
    // Rounding up keeps a fractional height from cutting the last line; the lower bound gives an
    // empty description a full line too.
    return std::max(kOneLine, std::ceil(fit));
}

double JVDetectMediaCell::heightForRow(const JVCameraMessageListModel& row, double width)
{
    // For a width under 96 the column is clamped to 0 rather than going negative.
    double below = std::max(0.0, width - kLeft - kRight);
    // A description on two lines pushes what follows down by the second.
    double text = kTextRowHeight + descriptionHeight(row.msgContent, below) - kOneLine;
    // In a 375 wide row the column is 279, so a picture adds 15 + 156.24 and a sound strip 15 +
    // 63.33 to the text's height.
    switch (kindOf(row)) {
    case Kind::Audio: return text + 15 + below * kAudioAspect;
    case Kind::Video:
    case Kind::Picture: return text + 15 + below * 0.56;
    case Kind::Text: break;
    }
    return text;
}

// Cells are reused, so visibility, texts and mark are set anew on each call rather than only when
// they differ from the defaults.
void JVDetectMediaCell::setModel(const JVCameraMessageListModel& model)
{
    m_model = model;
    const auto& m = model;
    m_kind = kindOf(m);
    m_time->setText(jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(double(m.time)), "HH:mm:ss"));
    m_action->setText(m.msgTypeContent);
    m_desc->setText(m.msgContent);
    bool picture = m_kind == Kind::Video || m_kind == Kind::Picture;
    m_picture->setHidden(!picture);
    m_videoSign->setHidden(m_kind != Kind::Video);
    m_audioArea->setHidden(m_kind != Kind::Audio);
    // The clip's length is not in the message; the strip leaves it blank.
    m_audioDuration->setText("");
    if (!picture)
        m_picture->setImage(nullptr);
    else if (auto sealed = sealedPicture(m.attachPics))
        jv_setAESImageWithPath_encryptKey(m_picture, sealed->first, sealed->second);
    else if (!m.attachPics.empty())
        jv_setImageWithURL(m_picture, m.attachPics);
    // The selection state wins over the message type. Outside edit mode the icon is looked up by
    // msgCode, and a code without an image of its own gets the motion icon.
    UIImagePtr icon;
    if (model.rightIconType == 1)
        icon = jv_ipc_panel_imageNamed("jv_camera_motion_detected_unselect_icon");
    else if (model.rightIconType == 2)
        icon = jv_ipc_panel_imageNamed("jv_camera_motion_detected_selected_icon");
    else if (!(icon = UIImage_jv_ipc_panel_imageNamed("jv_camera_message_msgType_" + m.msgCode)))
        icon = UIImage_jv_ipc_panel_imageNamed("jv_camera_message_msgType_ipc_motion");
    m_icon->setImage(icon);
    // Without images the mark still shows whether the row is chosen.
    m_icon->setBackgroundColor(model.rightIconType == 2 ? JV_HexColor(0xFFC400)
            : model.rightIconType == 1                  ? UIColor::colorWithWhite(1, 0.3)
            : icon                                    ? UIColor::clearColor()
                                                      : JV_HexColor(0x4B5EEF));
    // Half of the mark's 18 point side, which makes the background a circle.
    m_icon->layer()->setCornerRadius(9);
    // The new description may take a different number of lines, which moves the picture and the
    // strip.
    setNeedsLayout();
}

void JVDetectMediaCell::layoutSubviews()
{
    // The base class goes first because the frames below are derived from the content view's
    // width.
    UITableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;
    double textW = std::max(0.0, w - kLeft - kRight);
    m_icon->setFrame({ 15, 27, 18, 18 });
    m_time->setFrame({ kLeft, 8, textW, 16 });
    m_action->setFrame({ kLeft, 26, textW, 20 });
    double descH = descriptionHeight(m_desc->text(), textW);
    m_desc->setFrame({ kLeft, 49, textW, descH });
    // The media starts 15 below the description's actual height: a description 32 high puts it at
    // 96.
    double belowText = 49 + descH + 15;
    double pictureW = textW, pictureH = pictureW * 0.56;
    m_picture->setFrame({ kLeft, belowText, pictureW, pictureH });
    m_videoSign->setFrame({ (pictureW - 52) / 2, (pictureH - 52) / 2, 52, 52 });
    double audioH = textW * kAudioAspect;
    m_audioArea->setFrame({ kLeft, belowText, textW, audioH });
    // As a stack would: 16 in from each side, 20 between, centred across.
    m_audioStack->setFrame({ 16, 0, std::max(0.0, textW - 32), audioH });
    double stackW = m_audioStack->bounds().size.width;
    m_music->setFrame({ 0, (audioH - 29) / 2, 25, 29 });
    m_audioArrow->setFrame({ std::max(0.0, stackW - 8), (audioH - 16) / 2, 8, 16 });
    // The note's width plus the gap. With a 279 wide strip the stack is 247 wide, the arrow starts
    // at 239, and the length runs from 45 for 174, ending 20 before the arrow.
    double durationX = 25 + 20;
    m_audioDuration->setFrame({ durationX, 0, std::max(0.0, stackW - 8 - 20 - durationX), audioH });
}
