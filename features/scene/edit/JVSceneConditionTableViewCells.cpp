/*
 * Turns a scene condition into the picture, texts, dimming and height of its editor row. The title
 * and subtitle functions are static and feed both the height calculation and cellWillAppear, so a
 * row is measured with the strings it later shows; change a text in one place and both follow. On
 * display, the condition comes out of the row's item, the class builds its texts, and the shared
 * showCondition adds icon and opacity before handing everything to the base's show. A missing
 * condition gives the minimum height and leaves the row's content untouched.
 */
#include "features/scene/edit/JVSceneConditionTableViewCells.h"

#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "features/scene/list/JVSceneItemIcons.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneConditionRowCell);
JV_REGISTER_CLASS(JVSceneDefaultConditionTableViewCell);
JV_REGISTER_CLASS(JVSceneTimerConditionTableViewCell);
JV_REGISTER_CLASS(JVSceneConditionGeofenceCell);
JV_REGISTER_CLASS(JVSceneManualConditionTableViewCell);

namespace {

// Compared with a condition's entityType. A kind without a constant, such as the weather, falls
// through the tests below: exprDisplay becomes its title and the stored entityName its subtitle.
constexpr std::int64_t kDevicePoint = 1, kTimer = 6, kMotion = 7, kFace = 9, kLockMember = 11, kHeldPoint = 13;

// The name a device's condition shows: the device's own now, else the stored one.
std::string deviceName(const JarvoSmartSceneConditionModel& c)
{
    // For these three kinds entityId is looked up as a device id; other kinds go straight to the
    // stored name. A device that is not found, or has no model yet, also ends there, so a
    // condition keeps a name after its device is gone.
    if (c.entityType == kDevicePoint || c.entityType == kMotion || c.entityType == kHeldPoint)
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(c.entityId))
            if (auto model = device->deviceModel())
                return model->name();
    return c.entityName;
}

} // namespace

std::shared_ptr<JarvoSmartSceneConditionModel> JVSceneConditionRowCell::getConditionModel() const
{
    // Null when the row has no item or its entry carries no condition, so callers test the result
    // before use.
    return item() ? item()->rawModelAs<JVSceneEditConditionEntry>().conditionModel : nullptr;
}

std::string JVSceneConditionRowCell::iconOfConditionModel(const JarvoSmartSceneConditionModel& condition)
{
    auto icon = JVSceneItemIcons::ofCondition(condition);
    // The picture's URL wins; the bundle image's name is returned when there is none. Both travel
    // in one string.
    return icon.url.empty() ? icon.bundleImage : icon.url;
}

bool JVSceneConditionRowCell::isDimmedConditionModel(const JarvoSmartSceneConditionModel& condition)
{
    // Only a watched point needs its device; its texts stay readable.
    return condition.entityType == kDevicePoint && !JarvoSmartDevice::deviceWithDeviceId(condition.entityId);
}

void JVSceneConditionRowCell::showCondition(const JarvoSmartSceneConditionModel& condition, const std::string& title,
    const std::string& subTitle)
{
    show(iconOfConditionModel(condition), title, subTitle, isDimmedConditionModel(condition) ? 0.4 : 1.0);
}

std::string JVSceneDefaultConditionTableViewCell::titleStringFromConditionModel(const JarvoSmartSceneConditionModel& c)
{
    // A watched point swaps the two lines of the other kinds: device name on top, exprDisplay
    // below.
    return c.entityType == kDevicePoint ? deviceName(c) : c.exprDisplay;
}

std::string JVSceneDefaultConditionTableViewCell::subTitleStringFromConditionModel(const JarvoSmartSceneConditionModel& c)
{
    if (c.entityType == kDevicePoint)
        return c.exprDisplay;
    // For type 9 or 11 the second line is the members text from extraInfo, with no device lookup.
    if (c.entityType == kFace || c.entityType == kLockMember)
        return c.extraInfo["members"].stringValue();
    // Weather, motion and held points: what happens, then where.
    return deviceName(c);
}

double JVSceneDefaultConditionTableViewCell::calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* c,
    double textWidth)
{
    if (!c)
        return kMinimumHeight;
    // The 5 is the gap between title and subtitle, and textWidth decides where they wrap, so it
    // has to match the width the row is laid out with.
    return twoLineHeight(titleStringFromConditionModel(*c), subTitleStringFromConditionModel(*c), 5, textWidth);
}

void JVSceneDefaultConditionTableViewCell::cellWillAppear()
{
    if (auto c = getConditionModel())
        showCondition(*c, titleStringFromConditionModel(*c), subTitleStringFromConditionModel(*c));
}

std::string JVSceneTimerConditionTableViewCell::titleStringFromConditionModel(const JarvoSmartSceneConditionModel& c)
{
    // With "07:30" stored and a 24-hour clock the title reads "Timer:07:30". A condition of
    // another type keeps the label and colon with no time after them.
    std::string time = c.entityType == kTimer ? JVSceneTimeText::clockText(c.expr[0]["time"].stringValue(), JV_Is24HourClock()) : "";
    return jv_localized("timer") + ":" + time;
}

std::string JVSceneTimerConditionTableViewCell::subTitleStringFromConditionModel(const JarvoSmartSceneConditionModel& c)
{
    return c.entityType == kTimer ? JVSceneTimeText::timerDetail(c.expr[0]) : std::string();
}

double JVSceneTimerConditionTableViewCell::calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* c,
    double textWidth)
{
    if (!c)
        return kMinimumHeight;
    return twoLineHeight(titleStringFromConditionModel(*c), subTitleStringFromConditionModel(*c), 5, textWidth);
}

void JVSceneTimerConditionTableViewCell::cellWillAppear()
{
    if (auto c = getConditionModel())
        showCondition(*c, titleStringFromConditionModel(*c), subTitleStringFromConditionModel(*c));
}

std::string JVSceneConditionGeofenceCell::titleStringFromConditionModel(const JarvoSmartSceneConditionModel& c)
{
    // Another kind of condition yields an empty title, before any fence data is read.
    if (c.entityType != JVGeofenceCondition::kEntityType)
        return {};
    bool leave = JVGeofenceCondition::fenceType(c) == JVGeofenceCondition::Exit;
    // Anything but Exit takes the arrive text. A fence without a stored place leaves the direction
    // followed by a space.
    return jv_localized(leave ? "jv_geofence_leave_desc" : "jv_geofence_arrive_desc") + " "
        + JVGeofenceCondition::geoTitle(c).value_or("");
}

double JVSceneConditionGeofenceCell::calculateHeightWithConditionModel(const JarvoSmartSceneConditionModel* c, double textWidth)
{
    // The title stands close over the place: one point below it.
    return c ? twoLineHeight(titleStringFromConditionModel(*c), "", 1, textWidth) : kMinimumHeight;
}

void JVSceneConditionGeofenceCell::initView()
{
    // The base sets itself up first, so the content mode below is applied last and stays in force.
    JVSceneConditionRowCell::initView();
    // The place pin keeps its shape.
    iconImageview()->setContentMode(UIViewContentMode::ScaleAspectFit);
}

void JVSceneConditionGeofenceCell::cellWillAppear()
{
    if (auto c = getConditionModel())
        showCondition(*c, titleStringFromConditionModel(*c), "");
}

void JVSceneManualConditionTableViewCell::initView()
{
    JVSceneConditionRowCell::initView();
    iconImageview()->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Set here as well as in cellWillAppear, so the row has its text even when its item brings no
    // condition.
    titleLabel()->setText(jv_localized("scene_click_execute"));
    // Nothing opens from the tap's row: no arrow shows, its place is kept.
    arrowImageView()->setAlpha(0);
}

void JVSceneManualConditionTableViewCell::cellWillAppear()
{
    if (auto c = getConditionModel())
        showCondition(*c, jv_localized("scene_click_execute"), "");
}
