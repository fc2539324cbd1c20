/*
 * Draws one step of a scene run: what it acts on, what it does and how far it has come. The
 * constructor builds the views once, and setRow() then fills them for each row in turn: target,
 * subtitle, status, and last a request for layout. The layout depends on the status, because a
 * visible error text takes its width from the title and subtitle. Cells are reused, so whatever
 * one row sets must be set again or cleared for the next. The device states come in as a lookup
 * function, which may be empty.
 */
#include "features/scene/run/JVActionTableViewCell.h"

#include "features/scene/run/JVDelayActionAnimationView.h"
#include "features/scene/list/JVSceneItemIcons.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActionTableViewCell);

namespace {

constexpr const char* kDevicePlaceholder = "DURezadIviverirArovudeVir.bundle/jv_device_empty";
constexpr const char* kSuccessImage = "JVSmartSceneModule.bundle/images/jv_scene_success";
constexpr const char* kErrorImage = "JVSmartSceneModule.bundle/images/jv_scene_error";
constexpr const char* kSceneImage = "JVSmartSceneModule.bundle/scene/jv_scene_action_view_default";
// Side of the square shared by the delay animation, the result icon and the spinner.
constexpr double kMarkSide = 18;

// Executors whose entity id names a single device. Group actions are left out because their id has
// to be looked up among the groups.
bool isDeviceExecutor(const std::string& executor)
{
    return executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii";
}

} // namespace

JVActionTableViewCell::JVActionTableViewCell() : JVActionTableViewCell(UITableViewCellStyle::Default, kReuseIdentifier) {}

JVActionTableViewCell::JVActionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JXBaseTableViewCell(style, std::move(reuseIdentifier))
{
    build();
}

// Runs once per cell, from the constructor. Fonts, colours and other settings that no row changes
// belong here; what depends on the row is set from setRow().
void JVActionTableViewCell::build()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_icon = std::make_shared<UIImageView>();
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_subtitle = std::make_shared<UILabel>();
    m_subtitle->setFont(UIFont::boldSystemFontOfSize(12));
    m_subtitle->setTextColor(JV_HexColor(0xA2A3AA));
    m_error = std::make_shared<UILabel>();
    m_error->setFont(UIFont::boldSystemFontOfSize(12));
    m_error->setTextColor(JV_HexColor(0xA2A3AA));
    m_error->setTextAlignment(NSTextAlignment::Right);
    m_error->setText(jv_localized("jv_smart_scene_device_offline"));
    // Starts hidden, as do the delay animation and the result icon, so a cell without a row shows
    // no status.
    m_error->setHidden(true);
    m_delay = JVDelayActionAnimationView::defaultView();
    m_delay->setHidden(true);
    m_info = std::make_shared<UIImageView>(UIImage::imageNamed(kErrorImage));
    m_info->setHidden(true);
    m_indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    // Stopping the spinner also hides it, which is why showStatus() never hides it by hand.
    m_indicator->setHidesWhenStopped(true);
    // The spinner lies on top of the other marks at the same spot.
    for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>> {
             m_icon, m_title, m_error, m_subtitle, m_delay, m_info, m_indicator })
        contentView()->addSubview(view);
}

// In a cell 320 wide and 64 high the middle is 32, the icon spans 16 to 64 across and 8 to 56
// down, and the status mark starts at 286. The text starts at 76, and its right end depends on the
// error label.
void JVActionTableViewCell::layoutSubviews()
{
    JXBaseTableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    double width = bounds.size.width, middle = bounds.size.height / 2;
    m_icon->setFrame(CGRect::make(16, middle - 24, 48, 48));
    double markX = width - 16 - kMarkSide;
    for (const std::shared_ptr<UIView>& mark : std::initializer_list<std::shared_ptr<UIView>> { m_delay, m_info, m_indicator })
        mark->setFrame(CGRect::make(markX, middle - kMarkSide / 2, kMarkSide, kMarkSide));
    double textX = 16 + 48 + 12;
    // A hidden label takes no room even though it still holds text. A visible one is measured
    // against at most half the cell's width.
    CGSize errorSize = m_error->isHidden() ? CGSize { 0, 0 } : m_error->sizeThatFits(CGSize { width / 2, 20 });
    double errorRight = width - 40;
    m_error->setFrame(CGRect::make(errorRight - errorSize.width, middle - 10, errorSize.width, 20));
    // At width 320 the error ends at 280. Without one the text ends at 275 and is 199 wide; an
    // error 60 wide moves the end to 215 and leaves 139.
    double textRight = (m_error->isHidden() ? errorRight : errorRight - errorSize.width) - 5;
    // A very narrow cell would give a negative width: at 120 the text would end at 75 but start at
    // 76. The width is then 0.
    double textWidth = std::max(0.0, textRight - textX);
    m_title->setFrame(CGRect::make(textX, middle - 10 - 10, textWidth, 20));
    m_subtitle->setFrame(CGRect::make(textX, middle + 10 - 9, textWidth, 18));
}

// Builds the text from the pairs in the action's display dictionary. An entry ["Power", "On"]
// gives "Power:On". If one half is missing or empty, the other stands alone without the colon.
// Anything but a dictionary gives an empty string.
std::string JVActionTableViewCell::displayStringOf(const JarvoSmartSceneActionModel& action)
{
    std::string result;
    if (!action.actionDisplayNew.isDictionary())
        return result;
    for (const auto& [key, entry] : action.actionDisplayNew.dictionaryValue()) {
        const auto& list = entry.arrayValue();
        std::string first = list.size() >= 1 ? list[0].stringValue() : std::string();
        std::string second = list.size() >= 2 ? list[1].stringValue() : std::string();
        if (!first.empty() && !second.empty())
            result = first + ":" + second;
        else
            result = first.empty() ? second : first;
    }
    return result;
}

// The row must have an action, as it is dereferenced unchecked; setRow() makes sure of that. For
// device and group actions the ready-made display text is preferred, and displayStringOf() is used
// when it is empty. An executor not named here leaves the text empty.
std::string JVActionTableViewCell::subtitleOf(const JVSceneRunRow& row)
{
    const auto& action = *row.action;
    const std::string& executor = action.actionExecutor;
    std::string text;
    if (executor == "ruleTrigger")
        text = jv_localized("jv_exe");
    else if (executor == "ruleEnable")
        text = jv_localized("jv_touch");
    else if (executor == "ruleDisable")
        text = jv_localized("jv_disable");
    else if (isDeviceExecutor(executor) || executor == "deviceGroupDpIssue")
        text = !action.actionDisplay.empty() ? action.actionDisplay : displayStringOf(action);
    else if (executor == "smsSend")
        text = jv_localized("jv_scene_action_smsSend");
    // The delay goes in front of the text, so a rule trigger with a delay of 5 seconds reads as
    // the delay word, a space and the trigger word. The number of seconds is not shown.
    if (row.delaySeconds >= 1)
        text = jv_localized("scene_delay") + " " + text;
    return text;
}

std::string JVActionTableViewCell::errorTextOf(const JVSceneRunRow& row, const JVSceneRunSheet::DeviceLookup& devices)
{
    if (row.status == JVSceneRunRow::NoResponse)
        return jv_localized("jv_smart_scene_feedback_no_respond");
    // Only NoResponse and Offline have a text of their own.
    if (row.status != JVSceneRunRow::Offline)
        return {};
    // With no lookup function, or a device it does not know, the plain offline text is used.
    auto state = devices ? devices(row.action->entityId) : std::nullopt;
    // A proprietary-mesh node the cloud does not see lacks its gateway.
    if (state && !state->cloudOnline && state->deviceType == 6)
        return jv_localized("jv_mesh_ble_not_cnnct_gw");
    return jv_localized("jv_smart_scene_device_offline");
}

// Names and icons are looked up again for each row, so a renamed device appears under its current
// name. The executor decides which store the entity id belongs to.
void JVActionTableViewCell::showTarget(const JarvoSmartSceneActionModel& action)
{
    const std::string& executor = action.actionExecutor;
    if (isDeviceExecutor(executor)) {
        auto device = JarvoSmartDevice::deviceWithDeviceId(action.entityId);
        auto model = device ? device->deviceModel() : nullptr;
        // A device that left the home says so rather than its old name.
        m_title->setText(model ? model->name() : jv_localized("jv_smart_scene_device_null"));
        jv_setImageWithURL(m_icon, model ? model->iconUrl() : std::string(), UIImage::imageNamed(kDevicePlaceholder));
        return;
    }
    if (executor == "deviceGroupDpIssue") {
        auto group = JarvoSmartGroup::groupWithGroupId(action.entityId);
        auto model = group ? group->groupModel() : nullptr;
        // Unlike a device, a group that cannot be found keeps the name stored in the action.
        m_title->setText(model ? model->name() : action.entityName);
        if (model && !model->iconUrl().empty()) {
            jv_setImageWithURL(m_icon, model->iconUrl());
            return;
        }
        // A group without a picture of its own looks like what it groups.
        std::string memberIcon = JVSceneItemIcons::groupIconUrl(action.entityId);
        // The placeholder is passed along with the member's picture here; with no member picture
        // it is the icon itself.
        if (!memberIcon.empty())
            jv_setImageWithURL(m_icon, memberIcon, UIImage::imageNamed(kDevicePlaceholder));
        else
            showStillIcon(kDevicePlaceholder);
        return;
    }
    // Every executor not handled above ends here, including those that concern no scene. If the
    // cache has no scene for the id, the title is the name stored in the action.
    auto scene = JarvoSmartSceneCacheService::sharedInstance()->getSceneModelWithSceneId(action.entityId);
    m_title->setText(scene ? scene->name : action.entityName);
    showStillIcon(kSceneImage);
}

void JVActionTableViewCell::showStillIcon(const char* name)
{
    // A reused cell's late picture must not land over this row's.
    jv_setImageWithURL(m_icon, std::string(), UIImage::imageNamed(name));
}

void JVActionTableViewCell::showStatus(const JVSceneRunRow& row, const JVSceneRunSheet::DeviceLookup& devices)
{
    // Only the failure case shows the error label again, so a reused cell does not carry over the
    // last row's error.
    m_error->setHidden(true);
    m_statusImage.clear();
    // The three marks share one spot and are not reset beforehand, so every case must set all of
    // them. A new case that forgot one would leave the previous row's mark showing.
    switch (row.status) {
    case JVSceneRunRow::Waiting:
        m_info->setHidden(true);
        m_indicator->stopAnimating();
        m_delay->setHidden(false);
        m_delay->beginAnimation();
        break;
    case JVSceneRunRow::Running:
        m_indicator->startAnimating();
        m_info->setHidden(true);
        m_delay->setHidden(true);
        break;
    case JVSceneRunRow::Done:
        m_indicator->stopAnimating();
        m_delay->setHidden(true);
        m_info->setImage(UIImage::imageNamed(kSuccessImage));
        m_info->setHidden(false);
        // A screen reader (and a journey) hears the tick as what it means.
        m_info->setAccessibilityLabel(jv_localized("jv_smart_scene_done"));
        // Names the result icon on show; it stays empty while the row is waiting or running.
        m_statusImage = "success";
        break;
    // Every status other than waiting, running and done is shown as a failure.
    default:
        m_indicator->stopAnimating();
        m_delay->setHidden(true);
        m_info->setImage(UIImage::imageNamed(kErrorImage));
        m_info->setHidden(false);
        m_error->setText(errorTextOf(row, devices));
        // Read back from the label, so the text must be set first. A screen reader then hears the
        // same words that are on screen.
        m_info->setAccessibilityLabel(m_error->text());
        m_error->setHidden(false);
        m_statusImage = "error";
        break;
    }
}

void JVActionTableViewCell::setRow(const JVSceneRunRow& row, const JVSceneRunSheet::DeviceLookup& devices)
{
    // The helpers below dereference the action, so a row without one returns before anything in
    // the cell changes.
    if (!row.action)
        return;
    showTarget(*row.action);
    m_subtitle->setText(subtitleOf(row));
    showStatus(row, devices);
    // Needed even when the cell keeps its size: showing, hiding or rewording the error changes the
    // room left for the title and subtitle.
    setNeedsLayout();
}
