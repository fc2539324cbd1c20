/*
 * Turns one action of a scene rule, on a device or a group, into an editor row with its texts,
 * colour, icon and height. The static methods derive these from the action record and the home's
 * lookups, and both the height calculation and the cell call them, so the two agree when given the
 * same action and show key. Action text and colour both start from shownEntries. On the cell,
 * initView builds the fixed subviews, cellWillAppear fills them through setDatas, and the layout
 * pass it requests then sizes them, reading from the view tree whether a swatch was added.
 */
#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"

#include <algorithm>

#include "features/scene/action/JVSceneColorHelper.h"
#include "features/scene/edit/JVSceneActionPointText.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIStackView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneActionDeviceTableViewCellItem);
JV_REGISTER_CLASS(JVSceneActionDeviceTableViewCell);

namespace {

constexpr const char* kDeviceIcon = "JVSmartSceneModule.bundle/images/jv_condition_device_icon";

// Matches anywhere in the key, because the marker follows an action id: "7COLOR_KEY" counts as a
// colour entry. The key made in shownEntries must keep this marker, or its colour would be shown
// as plain text.
bool isColourKey(const std::string& key) { return key.find("COLOR_KEY") != std::string::npos; }

// The points a rule without texts shows, as the product's schema names them.
std::vector<std::pair<std::string, std::string>> schemaPoints(const JarvoSmartSceneActionModel& action)
{
    // A stored text takes precedence, so the schema is not consulted when the action already has
    // something to show.
    if (!action.actionDisplay.empty())
        return {};
    return JVSceneActionPointText::ofAction(action);
}

} // namespace

JVSceneActionDeviceTableViewCellItem::JVSceneActionDeviceTableViewCellItem()
{
    // The cell is named by its class name. The height is a starting value, the least a row takes;
    // calculateHeightWithActionModel gives the one that fits the texts.
    setCellClass(JVSceneActionDeviceTableViewCell::kClassName);
    setHeight(JVSceneEditSceneBaseTableViewCell::kMinimumHeight);
}

// The executor alone decides which kind of id entityId holds. Whatever is not a group action is
// handled as a device action in the methods below.
bool JVSceneActionDeviceTableViewCell::isGroupAction(const JarvoSmartSceneActionModel& action)
{
    return action.actionExecutor == "deviceGroupDpIssue";
}

std::shared_ptr<JarvoSmartGroupModel> JVSceneActionDeviceTableViewCell::getGroupModelFromActionModel(
    const JarvoSmartSceneActionModel& action)
{
    if (!isGroupAction(action))
        return nullptr;
    auto group = JarvoSmartGroup::groupWithGroupId(action.entityId);
    return group ? group->groupModel() : nullptr;
}

// Looks entityId up as a device id without checking the executor, so callers rule out a group
// action first. Null means the home's lookup has no such device.
std::shared_ptr<JarvoSmartDeviceModel> JVSceneActionDeviceTableViewCell::deviceModelFromActionModel(
    const JarvoSmartSceneActionModel& action)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(action.entityId);
    return device ? device->deviceModel() : nullptr;
}

bool JVSceneActionDeviceTableViewCell::deviceIsOnlineWithActionModel(const JarvoSmartSceneActionModel& action)
{
    auto model = deviceModelFromActionModel(action);
    // Type 6 is judged by its cloud state, other types by isOnline. A device that is not found
    // counts as not online, so its row gets the offline tag as well as being dimmed.
    return model && (model->deviceType() == 6 ? model->isCloudOnline() : model->isOnline());
}

std::string JVSceneActionDeviceTableViewCell::deviceNotOnlineTextWithActionModel(const JarvoSmartSceneActionModel& action)
{
    auto model = deviceModelFromActionModel(action);
    return jv_localized(model && model->deviceType() == 6 ? "jv_mesh_ble_not_cnnct_gw" : "jv_smart_scene_device_offline");
}

std::string JVSceneActionDeviceTableViewCell::offlineTextWithActionModel(const JarvoSmartSceneActionModel& action)
{
    // The group test comes first, so a group's id is never looked up as a device id here.
    if (isGroupAction(action) || deviceIsOnlineWithActionModel(action))
        return {};
    return deviceNotOnlineTextWithActionModel(action);
}

std::string JVSceneActionDeviceTableViewCell::getTitleStringFromActionModel(const JarvoSmartSceneActionModel& action)
{
    // Gives "[Kitchen]" for a room with a name. A room id of zero or less, an unknown room or a
    // nameless one gives "", so no empty brackets appear.
    auto roomSuffix = [](std::int64_t roomId, std::int64_t homeId) {
        auto room = roomId > 0 ? JarvoSmartRoom::roomWithRoomId(roomId, homeId) : nullptr;
        auto model = room ? room->roomModel() : nullptr;
        return model && !model->name().empty() ? "[" + model->name() + "]" : std::string();
    };
    if (isGroupAction(action)) {
        auto model = getGroupModelFromActionModel(action);
        // The group prefix stays even when the group is gone: the stored name then follows it,
        // without a room, since the room is known from the model alone.
        std::string name = jv_localized("group_item_flag") + ":" + (model ? model->name() : action.entityName);
        return model ? name + roomSuffix(model->roomId(), model->homeId()) : name;
    }
    auto model = deviceModelFromActionModel(action);
    if (!model)
        return action.entityName;
    // A device without a name of its own keeps the stored one, in its room.
    return (model->name().empty() ? action.entityName : model->name()) + roomSuffix(model->roomId(), model->homeId());
}

// A stored colour light action shows its colour instead of its points'
// texts; one a function list just made carries its colour entry already.
Value JVSceneActionDeviceTableViewCell::shownEntries(const JarvoSmartSceneActionModel& action)
{
    const Value& shows = action.actionDisplayNew;
    std::string code = action.extraProperty.isDictionary() ? action.extraProperty["functionCode"].stringValue() : std::string();
    // Other actions show their stored entries unchanged. The code is read as "" when extraProperty
    // is not a dictionary, so that case ends here too and "rgba" below is read from a dictionary.
    if (code != "color_light" && code != "white_light")
        return shows;
    if (shows.isDictionary())
        for (const auto& [key, entry] : shows.dictionaryValue())
            if (isColourKey(key))
                return shows;
    // The made entry replaces the stored ones as a whole. For actionId "7" and rgba "#FF8800" the
    // result is "7COLOR_KEY" with the localized label and "#FF8800"; a row must use that key to
    // find it, as a stored key such as "1" now yields no text.
    return Value::dict({ { action.actionId + "COLOR_KEY",
        Value::array({ Value(jv_localized("scene_color")), Value(action.extraProperty["rgba"].stringValue()) }) } });
}

// Missing elements and entries that are not arrays read as "". ["Switch", "On"] gives "Switch:On",
// ["Switch"] gives "Switch", and ["Colour", "#FF8800"] under a colour key gives "Colour:", leaving
// the value to the swatch.
std::string JVSceneActionDeviceTableViewCell::entryText(const std::string& key, const Value& entry)
{
    std::string first = entry.isArray() && entry.count() > 0 ? entry[std::size_t(0)].stringValue() : std::string();
    std::string second = entry.isArray() && entry.count() > 1 ? entry[std::size_t(1)].stringValue() : std::string();
    if (first.empty() && second.empty())
        return {};
    if (isColourKey(key))
        return first + ":";
    if (!second.empty())
        return first + ":" + second;
    return first;
}

std::string JVSceneActionDeviceTableViewCell::getActionShowStringFromActionModel(const JarvoSmartSceneActionModel& action,
    const std::string& showKey)
{
    const Value shows = shownEntries(action);
    if (shows.isDictionary() && shows.count() > 0) {
        // Once there are entries, a key that is not among them gives "" and does not fall back to
        // the stored text, so a row never shows the text of another point.
        if (!showKey.empty())
            return shows.contains(showKey) ? entryText(showKey, shows[showKey]) : std::string();
        // The action as a whole: the entry visited last wins.
        std::string text;
        for (const auto& [key, entry] : shows.dictionaryValue())
            text = entryText(key, entry);
        return text;
    }
    // Reached when there are no entries. If actionDisplay is set, schemaPoints is empty and the
    // stored text is returned whatever the key; if it is not, a matching schema point supplies the
    // text, and without a match the result is "".
    for (const auto& [key, text] : schemaPoints(action))
        if (key == showKey)
            return text;
    return action.actionDisplay;
}

std::string JVSceneActionDeviceTableViewCell::getColorFromActionModel(const JarvoSmartSceneActionModel& action,
    const std::string& showKey)
{
    const Value shows = shownEntries(action);
    if (!shows.isDictionary())
        return {};
    std::string colour;
    // With an empty key the last colour entry visited wins; otherwise the named one must itself be
    // a colour entry. An entry with a label but no second element gives "", which setDatas takes
    // as no swatch.
    for (const auto& [key, entry] : shows.dictionaryValue())
        if (isColourKey(key) && entry.isArray() && (showKey.empty() || key == showKey))
            colour = entry.count() > 1 ? entry[1].stringValue() : std::string();
    return colour;
}

std::string JVSceneActionDeviceTableViewCell::iconOfActionModel(const JarvoSmartSceneActionModel& action)
{
    // The group's own picture comes first, then that of its first member, then the placeholder.
    // Later members are not tried when the first has no picture.
    if (isGroupAction(action)) {
        auto model = getGroupModelFromActionModel(action);
        if (model && !model->iconUrl().empty())
            return model->iconUrl();
        // A group without a picture of its own looks like what it groups.
        if (model) {
            auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue());
            if (!members.empty() && members.front() && !members.front()->iconUrl().empty())
                return members.front()->iconUrl();
        }
        return kDeviceIcon;
    }
    auto model = deviceModelFromActionModel(action);
    return model && !model->iconUrl().empty() ? model->iconUrl() : kDeviceIcon;
}

bool JVSceneActionDeviceTableViewCell::isGoneActionModel(const JarvoSmartSceneActionModel& action)
{
    // Each kind is checked against its own lookup, as a group's id would not be found among the
    // devices and the row would be dimmed wrongly.
    return isGroupAction(action) ? !getGroupModelFromActionModel(action) : !deviceModelFromActionModel(action);
}

// The key must be the one the row is shown with, since text and swatch depend on it. A null action
// takes the minimum height.
double JVSceneActionDeviceTableViewCell::calculateHeightWithActionModel(const JarvoSmartSceneActionModel* action,
    double textWidth, const std::string& showKey)
{
    if (!action)
        return kMinimumHeight;
    // An offline device's tag takes a line of its own under the action.
    double below = offlineTextWithActionModel(*action).empty() ? 0 : kBadgeHeight + kBadgeGap;
    const std::string shown = getActionShowStringFromActionModel(*action, showKey);
    // A swatch with no text beside it still takes its line.
    if (shown.empty() && !getColorFromActionModel(*action, showKey).empty())
        below += kColorSide;
    return twoLineHeight(getTitleStringFromActionModel(*action), shown, 6, textWidth, below);
}

const std::shared_ptr<UIImageView>& JVSceneActionDeviceTableViewCell::iconImageView()
{
    if (!m_icon) {
        m_icon = std::make_shared<UIImageView>(UIImage::imageNamed(kDeviceIcon));
        // A product's picture keeps its shape in the square.
        m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_icon->layer()->setCornerRadius(6);
        m_icon->setClipsToBounds(true);
    }
    return m_icon;
}

const std::shared_ptr<UILabel>& JVSceneActionDeviceTableViewCell::titleLabel()
{
    if (!m_title) {
        m_title = makeLabel(16, 0x22242C);
        // A long title may shrink to half its font size before it is cut.
        m_title->setAdjustsFontSizeToFitWidth(true);
        m_title->setMinimumScaleFactor(0.5);
    }
    return m_title;
}

const std::shared_ptr<UILabel>& JVSceneActionDeviceTableViewCell::actionShowLabel()
{
    if (!m_actionShow)
        m_actionShow = makeLabel(14, 0x495054);
    return m_actionShow;
}

const std::shared_ptr<UIStackView>& JVSceneActionDeviceTableViewCell::centerContainerView()
{
    if (!m_center) {
        m_center = std::make_shared<UIStackView>();
        m_center->setAxis(UILayoutConstraintAxis::Vertical);
        m_center->setAlignment(UIStackViewAlignment::Leading);
        // Spare height goes between the lines, so the title stays at the top and the last line at
        // the bottom of the column.
        m_center->setDistribution(UIStackViewDistribution::EqualSpacing);
    }
    return m_center;
}

const std::shared_ptr<UIStackView>& JVSceneActionDeviceTableViewCell::actionContainerView()
{
    if (!m_actionLine) {
        m_actionLine = std::make_shared<UIStackView>();
        m_actionLine->setAxis(UILayoutConstraintAxis::Horizontal);
        m_actionLine->setAlignment(UIStackViewAlignment::Center);
        m_actionLine->setDistribution(UIStackViewDistribution::Fill);
    }
    return m_actionLine;
}

const std::shared_ptr<UIView>& JVSceneActionDeviceTableViewCell::colorView()
{
    if (!m_color) {
        m_color = std::make_shared<UIView>();
        // The size constraints involve no other view, so they can be made before the swatch has a
        // superview. Half the side as corner radius makes it a circle.
        m_color->mas_makeConstraints([](ConstraintMaker& make) { make.size().equalTo(CGSize { kColorSide, kColorSide }); });
        m_color->layer()->setCornerRadius(kColorSide / 2);
        m_color->setClipsToBounds(true);
    }
    return m_color;
}

const std::shared_ptr<JVLabel>& JVSceneActionDeviceTableViewCell::stateLabel()
{
    if (!m_state) {
        // A dark tag whose text keeps 3 points from its sides.
        m_state = std::make_shared<JVLabel>();
        m_state->setJv_edgeInsets(UIEdgeInsets { 0, 3, 0, 3 });
        m_state->setFont(UIFont::systemFontOfSize(12));
        m_state->setTextColor(JV_HexColor(0xFFFFFF));
        m_state->setBackgroundColor(JV_HexColor(0x565768));
        m_state->layer()->setCornerRadius(3);
        m_state->setClipsToBounds(true);
    }
    return m_state;
}

std::shared_ptr<JarvoSmartSceneActionModel> JVSceneActionDeviceTableViewCell::actionModel() const
{
    // Null without an item, or when its entry holds no action; callers must test the result.
    return item() ? item()->rawModelAs<JVSceneEditActionEntry>().actionModel : nullptr;
}

void JVSceneActionDeviceTableViewCell::initView()
{
    JVSceneEditSceneBaseTableViewCell::initView();
    // A white row whatever the theme's, and no grey flash on a press.
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->addSubview(iconImageView());
    contentView()->addSubview(centerContainerView());
    centerContainerView()->addArrangedSubview(titleLabel());
    centerContainerView()->addArrangedSubview(actionContainerView());
    // The swatch and the offline tag are not added here: setDatas puts them in and takes them out
    // as each action needs.
    actionContainerView()->addArrangedSubview(actionShowLabel());
    // A long name gives way before the action's line does; the action's
    // text keeps its width beside the swatch.
    titleLabel()->setContentCompressionResistancePriority(250, UILayoutConstraintAxis::Vertical);
    actionShowLabel()->setContentCompressionResistancePriority(1000, UILayoutConstraintAxis::Vertical);
    actionShowLabel()->setContentCompressionResistancePriority(1000, UILayoutConstraintAxis::Horizontal);
    actionShowLabel()->setTextAlignment(NSTextAlignment::Left);
}

void JVSceneActionDeviceTableViewCell::cellWillAppear()
{
    auto action = actionModel();
    // An action that is present also proves that item() is not null, which the next statement
    // relies on.
    if (!action)
        return;
    setDatas(*action, item()->rawModelAs<JVSceneEditActionEntry>().actionShowKey);
    // A swatch that came or went changes the width left for the action's text, so the wrap widths
    // must be worked out again.
    setNeedsLayout();
}

void JVSceneActionDeviceTableViewCell::setDatas(const JarvoSmartSceneActionModel& action, const std::string& showKey)
{
    // Set on each fill, also to 1.0, so a reused row that was dimmed for a missing device becomes
    // opaque again.
    const double alpha = isGoneActionModel(action) ? 0.4 : 1.0;
    // A group's picture shows nothing while it loads; a device's stand-in
    // stays until its picture comes.
    if (isGroupAction(action))
        showIcon(iconImageView(), iconOfActionModel(action), nullptr);
    else
        showIcon(iconImageView(), iconOfActionModel(action));
    titleLabel()->setText(getTitleStringFromActionModel(action));
    const std::string shown = getActionShowStringFromActionModel(action, showKey);
    actionShowLabel()->setText(shown);
    // A stack view gives a hidden arranged view no space, so an empty text leaves no gap before a
    // swatch.
    actionShowLabel()->setHidden(shown.empty());
    // The casts give the list a single element type, which a braced list in a range-for needs.
    // Swatch and tag are dimmed even while out of the row, so they are right when added below.
    for (UIView* view : { static_cast<UIView*>(iconImageView().get()), static_cast<UIView*>(titleLabel().get()),
             static_cast<UIView*>(actionShowLabel().get()), colorView().get(), static_cast<UIView*>(stateLabel().get()) })
        view->setAlpha(alpha);
    // The whole row dims, its arrow too.
    arrowImageView()->setAlpha(alpha);
    // A reused row shows no former action's swatch or tag.
    const std::string colour = getColorFromActionModel(action, showKey);
    if (!colour.empty()) {
        // The action's own colour text: RRGGBB, any trailing pair unread.
        colorView()->setBackgroundColor(JVSceneColorHelper::colorWithHexString(colour));
        actionContainerView()->addArrangedSubview(colorView());
    } else {
        colorView()->removeFromSuperview();
    }
    const std::string offline = offlineTextWithActionModel(action);
    if (!offline.empty()) {
        stateLabel()->setText(offline);
        // Added after the action's line, which places the tag beneath it.
        centerContainerView()->addArrangedSubview(stateLabel());
    } else {
        stateLabel()->removeFromSuperview();
    }
}

void JVSceneActionDeviceTableViewCell::makeConstraints()
{
    layoutIcon(*iconImageView());
    const double width = textWidth(), height = contentView()->bounds().size.height;
    titleLabel()->setPreferredMaxLayoutWidth(width);
    // Being in the view tree is the sign of a swatch, so setDatas must have run first. With a text
    // width of 200 the action's text wraps at 184 beside a swatch and at 200 without one.
    const bool swatch = colorView()->superview() != nullptr;
    actionShowLabel()->setPreferredMaxLayoutWidth(std::max(0.0, width - (swatch ? kColorSide : 0)));
    stateLabel()->setPreferredMaxLayoutWidth(width);
    // 15 in from the top and the bottom, so the column stays centred.
    centerContainerView()->setFrame(CGRect::make(textLeft(), 15, width, std::max(0.0, height - 30)));
}

void JVSceneActionDeviceTableViewCell::layoutSubviews()
{
    // The base class lays out first, since makeConstraints reads the content view's bounds.
    JVSceneEditSceneBaseTableViewCell::layoutSubviews();
    makeConstraints();
}
