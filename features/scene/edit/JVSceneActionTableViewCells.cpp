/*
 * Fills and measures the editor's rows for notices, calls, delays and other rules. Static getters
 * derive title, second line and icon from an action, and both calculateHeightWithActionModel and
 * cellWillAppear go through them, so a row is measured with the same texts it later shows. The
 * shared base row sets how the two labels give way to each other and fetches the action from the
 * row's item. A getter changed for display therefore changes the planned height too.
 */
#include "features/scene/edit/JVSceneActionTableViewCells.h"

#include "features/scene/edit/JVSceneDelayText.h"
#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneActionRowCell);
JV_REGISTER_CLASS(JVSceneNotifyActionTableViewCell);
JV_REGISTER_CLASS(JVSceneCallActionTableViewCell);
JV_REGISTER_CLASS(JVSceneDelayActionTableViewCell);
JV_REGISTER_CLASS(JVSceneSceneActionTableViewCell);

void JVSceneActionRowCell::initView()
{
    // The base runs first, so that the settings below are applied on top of its own.
    JVSceneEditTwoLineTableViewCell::initView();
    // No grey flash on a press, wherever the row is shown.
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // An action's title shrinks to the row's width, to half its size at most.
    titleLabel()->setAdjustsFontSizeToFitWidth(true);
    titleLabel()->setMinimumScaleFactor(0.5);
    // Short of room (the reorder handle narrows the texts), the title gives
    // way and the second line keeps every line.
    titleLabel()->setContentCompressionResistancePriority(250, UILayoutConstraintAxis::Vertical);
    // In Auto Layout 1000 is a required priority and 250 a low one, so the title is compressed
    // long before the second line would be.
    subTitleLabel()->setContentCompressionResistancePriority(1000, UILayoutConstraintAxis::Vertical);
}

// Repeats the vertical ranking of the two labels for their widths. It is not part of the shared
// initView because only the notice and call rows want it, and they call it after the base has run.
void JVSceneActionRowCell::keepSecondLineAcross()
{
    titleLabel()->setContentCompressionResistancePriority(250, UILayoutConstraintAxis::Horizontal);
    subTitleLabel()->setContentCompressionResistancePriority(1000, UILayoutConstraintAxis::Horizontal);
}

void JVSceneNotifyActionTableViewCell::initView()
{
    JVSceneActionRowCell::initView();
    keepSecondLineAcross();
}

void JVSceneCallActionTableViewCell::initView()
{
    JVSceneActionRowCell::initView();
    keepSecondLineAcross();
}

// Null when the row has no item yet, or when its entry carries no action, so callers test the
// result before using it.
std::shared_ptr<JarvoSmartSceneActionModel> JVSceneActionRowCell::actionModel() const
{
    return item() ? item()->rawModelAs<JVSceneEditActionEntry>().actionModel : nullptr;
}

std::string JVSceneNotifyActionTableViewCell::getTitleStringFromActionModel(const JarvoSmartSceneActionModel&)
{
    return jv_localized("scene_push_message_phone");
}

std::string JVSceneNotifyActionTableViewCell::getSubtitleString() { return jv_localized("scene_push_message_open"); }

// Works without a row, so that heights can be planned ahead. A null action gets the minimum height
// instead of a measured one. The width must be the one the texts will really have, otherwise the
// wrapped lines are counted wrongly.
double JVSceneNotifyActionTableViewCell::calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
    double textWidth)
{
    return action ? twoLineHeight(getTitleStringFromActionModel(*action), getSubtitleString(), 6, textWidth) : kMinimumHeight;
}

void JVSceneNotifyActionTableViewCell::cellWillAppear()
{
    if (auto action = actionModel())
        show(kIcon, getTitleStringFromActionModel(*action), getSubtitleString());
}

// Only "smsSend" reads as a text message; any other executor gets the phone call's title, and
// iconOfActionModel splits the two in the same way.
std::string JVSceneCallActionTableViewCell::getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action)
{
    return jv_localized(action.actionExecutor == "smsSend" ? "scene_note_notice" : "scene_phone_notice");
}

// Starts from the standard line and replaces it only when the display data holds a usable note.
// For "smsSend" and {"package_has_expired": ["Expires soon"]} the result is "Expires soon"; with
// an empty array, or an empty first text, the standard line stays.
std::string JVSceneCallActionTableViewCell::getSubtitleStringFromActionModel(const JarvoSmartSceneActionModel& action)
{
    std::string line = jv_localized("scene_push_message_open");
    const Value& shows = action.actionDisplayNew;
    if (!shows.isDictionary())
        return line;
    // Each executor has its own key, so a note meant for calls does not show on a text message
    // row. Other executors have no key and keep the standard line.
    const char* key = action.actionExecutor == "smsSend" ? "package_has_expired"
        : action.actionExecutor == "mobileVoiceSend"     ? "voice_package_has_expired"
                                                         : nullptr;
    // The order of the tests matters: the key must exist before it is used as an index, and the
    // array must hold something before its first element is read.
    if (key && shows[key].isArray() && shows[key].count() > 0 && !shows[key][std::size_t(0)].stringValue().empty())
        return shows[key][std::size_t(0)].stringValue();
    return line;
}

// Looks only at the kind of the value, not at its keys. cellWillAppear passes the result to show()
// as the warning flag.
bool JVSceneCallActionTableViewCell::isActionDisplayNew(const JarvoSmartSceneActionModel& action)
{
    return action.actionDisplayNew.isDictionary();
}

std::string JVSceneCallActionTableViewCell::iconOfActionModel(const JarvoSmartSceneActionModel& action)
{
    return action.actionExecutor == "smsSend" ? kSmsIcon : kCallIcon;
}

double JVSceneCallActionTableViewCell::calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
    double textWidth)
{
    return action ? twoLineHeight(getTitleStringFromActionModel(*action), getSubtitleStringFromActionModel(*action), 6, textWidth)
                  : kMinimumHeight;
}

// Without an action show() is not called and the row stays as it was.
void JVSceneCallActionTableViewCell::cellWillAppear()
{
    if (auto action = actionModel())
        show(iconOfActionModel(*action), getTitleStringFromActionModel(*action), getSubtitleStringFromActionModel(*action), 1.0,
            isActionDisplayNew(*action));
}

std::string JVSceneDelayActionTableViewCell::getTitleString() { return jv_localized("scene_delay"); }

std::string JVSceneDelayActionTableViewCell::getSubtitleStringFromActionModel(const JarvoSmartSceneActionModel& action)
{
    return JVSceneDelayText::ofProperty(action.executorProperty);
}

// Takes only the bundled image, unlike the rule row, which prefers an icon's url.
std::string JVSceneDelayActionTableViewCell::iconOfActionModel(const JarvoSmartSceneActionModel& action)
{
    return JVSceneItemIcons::ofAction(action).bundleImage;
}

double JVSceneDelayActionTableViewCell::calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
    double textWidth)
{
    return action ? twoLineHeight(getTitleString(), getSubtitleStringFromActionModel(*action), 6, textWidth) : kMinimumHeight;
}

void JVSceneDelayActionTableViewCell::cellWillAppear()
{
    if (auto action = actionModel())
        show(iconOfActionModel(*action), getTitleString(), getSubtitleStringFromActionModel(*action));
}

// Accepts null, for a target that the scene lists do not know. The empty string it then returns
// makes getTitleStringFromActionModel fall back to the stored name, as does a target with an empty
// name.
std::string JVSceneSceneActionTableViewCell::getTitleStringFromSceneModel(const JarvoSmartSceneModel* scene)
{
    return scene ? scene->name : std::string();
}

std::string JVSceneSceneActionTableViewCell::getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action)
{
    auto target = JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(action.entityId);
    std::string name = getTitleStringFromSceneModel(target.get());
    return name.empty() ? action.entityName : name;
}

// Both halves hang on the executor: "ruleTrigger" gives the scene word and the run verb, while
// "ruleEnable" and "ruleDisable" give the automation word and their own verb. Any other executor
// reads as an automation with nothing after the colon.
std::string JVSceneSceneActionTableViewCell::getSubtitleStringFromActionModel(const JarvoSmartSceneActionModel& action)
{
    const std::string& e = action.actionExecutor;
    std::string verb = e == "ruleTrigger" ? jv_localized("jv_exe")
        : e == "ruleEnable"               ? jv_localized("jv_touch")
        : e == "ruleDisable"              ? jv_localized("jv_disable")
                                          : std::string();
    return jv_localized(e == "ruleTrigger" ? "jv_scene" : "jv_automatic") + ":" + verb;
}

// The result is either a web address or a bundle image name, and show() receives both through the
// same argument.
std::string JVSceneSceneActionTableViewCell::iconOfActionModel(const JarvoSmartSceneActionModel& action)
{
    auto icon = JVSceneItemIcons::ofAction(action);
    return icon.url.empty() ? icon.bundleImage : icon.url;
}

double JVSceneSceneActionTableViewCell::calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
    double textWidth)
{
    return action ? twoLineHeight(getTitleStringFromActionModel(*action), getSubtitleStringFromActionModel(*action), 6, textWidth)
                  : kMinimumHeight;
}

void JVSceneDelayActionTableViewCell::initView()
{
    JVSceneActionRowCell::initView();
    // White through and through, whatever the theme's row colour.
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    // The content view lies over the cell's own background, so both are set to the same white.
    contentView()->setBackgroundColor(JV_HexColor(0xFFFFFF));
}

void JVSceneSceneActionTableViewCell::initView()
{
    JVSceneActionRowCell::initView();
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    // The target's cover fills its square, cut rather than squeezed.
    backgroundImageView()->setContentMode(UIViewContentMode::ScaleAspectFill);
    // Stands in the icon view until cellWillAppear puts the target's picture there.
    backgroundImageView()->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_empty_item"));
}

void JVSceneSceneActionTableViewCell::cellWillAppear()
{
    if (auto action = actionModel())
        show(iconOfActionModel(*action), getTitleStringFromActionModel(*action), getSubtitleStringFromActionModel(*action));
}

std::shared_ptr<UIImage> JVSceneSceneActionTableViewCell::iconPlaceholder() const
{
    // A rule's picture comes without a device's stand-in.
    return nullptr;
}
