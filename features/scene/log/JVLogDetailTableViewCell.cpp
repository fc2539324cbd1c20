/*
 * Shows one action of a scene's run log: an icon, the action's name and a message line that turns
 * red on failure and can be tapped when there is more to see. render picks the icon source through
 * fetchIcon, fills the labels and asks for a new layout. Sizing and layout both go through
 * framesFor, so the height reported for a row matches the frames later set in it. A tap on the
 * message runs the m_showDetail callback if one is set.
 */
#include "features/scene/log/JVLogDetailTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "features/scene/list/JVSceneItemIcons.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVLogDetailTableViewCell);
JV_INSTANCE_VARIABLES(JVLogDetailTableViewCell, m_iconImageView, m_titleLable, m_subTitleLabel)

namespace {

constexpr double kActionIconLeft = 16, kActionIconSide = 44, kActionTextGap = 12, kActionTitleTop = 17,
                 kActionLineGap = 2, kActionTextRight = 15, kActionBottom = 16;

UIColorPtr failedColour() { return jv_colorWithHexString(Value("#FF584F")); }

} // namespace

std::string JVLogDetailTableViewCell::messageOf(const JarvoSmartSceneLogDetailModel& action)
{
    // The cloud's word alone: without one the line stays empty.
    return action.errorMsg;
}

// The action's own picture wins over anything derived from its executor. Otherwise device and
// group actions give a URL plus a bundled picture, and the remaining kinds a bundled picture
// alone. render uses the bundled one as placeholder while a URL loads, or as the final image when
// the URL is empty.
JVLogDetailTableViewCell::Icon JVLogDetailTableViewCell::fetchIcon(const JarvoSmartSceneLogDetailModel& action)
{
    if (!action.actionEntityUrl.empty())
        return { action.actionEntityUrl, "" };
    const std::string& e = action.actionExecutor;
    if (e == "dpIssue" || e == "irIssue" || e == "irIssueVii")
        return { JVSceneItemIcons::deviceIconUrl(action.actionEntityId), kDeviceEmpty };
    if (e == "deviceGroupDpIssue")
        return { JVSceneItemIcons::groupIconUrl(action.actionEntityId), kDeviceEmpty };
    // Static, so the table is built on the first call that gets this far and then reused for later
    // rows.
    static const std::map<std::string, std::string> kinds {
        { "ruleTrigger", "JVSmartSceneModule.bundle/images/jv_scene_default_scene_icon" },
        { "ruleEnable", "JVSmartSceneModule.bundle/images/jv_scene_smart_action" },
        { "ruleDisable", "JVSmartSceneModule.bundle/images/jv_scene_smart_action" },
        { "appPushTrigger", "JVSmartSceneModule.bundle/images/jv_scene_notify_msg" },
        { "mobileVoiceSend", "JVSmartSceneModule.bundle/images/jv_scene_notify_call" },
        { "smsSend", "JVSmartSceneModule.bundle/images/jv_scene_notify_sms" },
    };
    // A pause, a home mode and the rest share the plain action picture.
    auto it = kinds.find(e);
    return { "", it == kinds.end() ? "JVSmartSceneModule.bundle/scene/jv_scene_action_view_default" : it->second };
}

JVLogDetailTableViewCell::JVLogDetailTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
    , m_iconImageView(std::make_shared<UIImageView>())
    , m_titleLable(std::make_shared<UILabel>())
    , m_subTitleLabel(std::make_shared<UILabel>())
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    contentView()->addSubview(m_iconImageView);
    m_titleLable->setFont(UIFont::systemFontOfSize(14));
    m_titleLable->setTextColor(JV_HexColor(0x22242C));
    // Zero means no limit on lines, so long names wrap and row heights vary; framesFor measures
    // them for that reason.
    m_titleLable->setNumberOfLines(0);
    contentView()->addSubview(m_titleLable);
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(13));
    m_subTitleLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_subTitleLabel->setNumberOfLines(0);
    // The cell owns the label, which holds this recognizer: the cell outlives it.
    m_subTitleLabel->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { showDetailAction(); }));
    contentView()->addSubview(m_subTitleLabel);
}

void JVLogDetailTableViewCell::render(const JarvoSmartSceneLogDetailModel& action)
{
    Icon source = fetchIcon(action);
    UIImagePtr placeholder = source.bundleImage.empty() ? nullptr : UIImage::imageNamed(source.bundleImage);
    if (!source.url.empty()) {
        jv_setImageWithURL(m_iconImageView, source.url, placeholder);
    } else {
        // A reused cell may still be loading the picture of its former row, which would land on
        // top of this one if it were not cancelled.
        jv_cancelCurrentImageLoad(m_iconImageView);
        m_iconImageView->setImage(placeholder);
    }
    m_titleLable->setText(action.actionEntityName);
    if (isFailed(action)) {
        configExecStatus(messageOf(action), isActionable(action));
    } else {
        m_subTitleLabel->setText(messageOf(action));
        // Colour and touch are set back here because a reused cell may come from a failed row that
        // was red and tappable.
        m_subTitleLabel->setTextColor(JV_HexColor(0xA2A3AA));
        m_subTitleLabel->setUserInteractionEnabled(false);
    }
    setNeedsLayout();
}

void JVLogDetailTableViewCell::configExecStatus(const std::string& message, bool isActionable)
{
    auto red = failedColour();
    m_subTitleLabel->setText(message);
    // Plain text and colour come first and serve as the final look unless the underlined version
    // below replaces them. That version names its own font and colour, matching the label's.
    m_subTitleLabel->setTextColor(red);
    // Only a failure with sub-results leads further, and only it is underlined.
    if (isActionable && !message.empty())
        m_subTitleLabel->setAttributedText(NSAttributedString(message,
            { .font = UIFont::systemFontOfSize(13), .foregroundColor = red, .underlineStyle = 1 }));
    // This switch is what arms the tap: the recognizer stays attached for the cell's whole life,
    // and a label with interaction off receives no touches.
    m_subTitleLabel->setUserInteractionEnabled(isActionable);
}

void JVLogDetailTableViewCell::showDetailAction()
{
    if (m_showDetail)
        m_showDetail();
}

// On a row 375 wide, x is 16 + 44 + 12 = 72 and the text width 375 - 72 - 15 = 288. With a title
// 17 high and a message 16 high, the title spans 17 to 34, the message 36 to 52, and the row
// height is 68. The icon alone depends on the given height: in 68 it sits at (68 - 44) / 2 = 12.
JVLogDetailTableViewCell::Frames JVLogDetailTableViewCell::framesFor(CGSize size) const
{
    const double x = kActionIconLeft + kActionIconSide + kActionTextGap;
    const double width = std::max(0.0, size.width - x - kActionTextRight);
    // The height of 1e6 leaves the text free to wrap as far as it needs, and rounding up keeps a
    // fractional height from cutting the last line.
    auto heightOf = [&](const UILabel& l) { return std::ceil(l.sizeThatFits({ width, 1e6 }).height); };
    Frames f;
    f.title = CGRect::make(x, kActionTitleTop, width, heightOf(*m_titleLable));
    f.subtitle = CGRect::make(x, f.title.maxY() + kActionLineGap, width, heightOf(*m_subTitleLabel));
    f.height = f.subtitle.maxY() + kActionBottom;
    f.icon = CGRect::make(kActionIconLeft, (size.height - kActionIconSide) / 2, kActionIconSide, kActionIconSide);
    return f;
}

CGSize JVLogDetailTableViewCell::sizeThatFits(CGSize size) const
{
    // Only the height is taken from the frames, so the icon position computed from the proposed
    // height does not matter here.
    return { size.width, framesFor(size).height };
}

void JVLogDetailTableViewCell::layoutSubviews()
{
    // The base class runs first so that the content view has its current bounds before they are
    // read.
    UITableViewCell::layoutSubviews();
    const Frames f = framesFor(contentView()->bounds().size);
    m_iconImageView->setFrame(f.icon);
    m_titleLable->setFrame(f.title);
    m_subTitleLabel->setFrame(f.subtitle);
}
