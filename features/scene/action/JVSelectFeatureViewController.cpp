/*
 * Lists the functions of a device or group, or a device's points when a condition is wanted, and
 * turns picked rows into scene actions or a pushed condition picker. viewDidLoad starts loadData,
 * whose result is sorted into m_sorted or m_points, with m_selectedRows flagging the dimmed rows
 * that ignore taps. In action mode a tap opens a dialog, and dialogReport either stores an edited
 * action at once or caches the choice until next builds the chosen actions. Row indexes tie the
 * lists, flags and cache keys together, so these must change together.
 */
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <algorithm>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVEditSceneTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "features/scene/action/JVEditFeatureService.h"
#include "features/scene/action/JVSceneSelectFeatureDialogService.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSelectFeatureViewController);

namespace {

// Empty when the function, its list or its first point is missing, so callers can compare keys
// without checking for null.
std::string firstDpKey(const JVSelectFeatureViewController::FeaturePtr& f)
{
    return f && !f->dataPoints.empty() && f->dataPoints[0] ? f->dataPoints[0]->dpKey() : std::string();
}

std::shared_ptr<JarvoSmartGroupModel> groupOf(const std::string& groupId)
{
    return JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(Value(groupId).intValue());
}

// An unknown device gives an empty name here; createActionModelWithFeatureModel is where a missing
// device is reported to the user.
std::string deviceNameOf(const std::string& devId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    return model ? model->name() : std::string();
}

} // namespace

// Splits the list in two and joins it again with the used functions last, keeping the given order
// inside each part. With functions 1, 2, 3 and a used id of 2 the result is 1, 3, 2 and the flags
// are false, false, true. With allowMultiDP nothing counts as used. selected may be null;
// otherwise it is overwritten to match the returned order.
std::vector<JVSelectFeatureViewController::FeaturePtr> JVSelectFeatureViewController::sortFeatures(const std::vector<FeaturePtr>& kept,
    const std::vector<std::string>& selectedDpIds, bool allowMultiDP, std::vector<bool>* selected)
{
    std::vector<FeaturePtr> unselectedList, selectedList;
    for (const auto& f : kept) {
        // Each function is placed by its own point's id, whatever the counts.
        bool used = !allowMultiDP && std::find(selectedDpIds.begin(), selectedDpIds.end(), firstDpKey(f)) != selectedDpIds.end();
        (used ? selectedList : unselectedList).push_back(f);
    }
    std::vector<FeaturePtr> order = unselectedList;
    order.insert(order.end(), selectedList.begin(), selectedList.end());
    if (selected) {
        selected->assign(order.size(), false);
        for (std::size_t i = unselectedList.size(); i < order.size(); ++i)
            (*selected)[i] = true;
    }
    return order;
}

// Identifies a row in the two caches. A function of type 0 in row 2, whose one point has key 5,
// gives _single_row2_1_5. The row keeps two functions with the same points apart, but it also ties
// the key to the current order: callers have to pass the function's index in m_sorted.
std::string JVSelectFeatureViewController::createKeyWithFeatureModel(const FeaturePtr& function, std::size_t row)
{
    if (!function)
        return {};
    std::string key = function->functionType != 0 ? "_group" : "_single";
    key += "_row" + std::to_string(row);
    key += "_" + std::to_string(function->dataPoints.size());
    for (const auto& dp : function->dataPoints)
        key += "_" + (dp ? dp->dpKey() : std::string("0"));
    return key;
}

// Finds the function an existing action sets by comparing the keys of its executor property with
// the point keys. One key needs a function of type 0 whose first point has that key; several need
// type 1 with the same number of points, in any order. Keys 20 and 22 match a type 1 function with
// points 22 and 20, but not one that also has 23.
std::size_t JVSelectFeatureViewController::indexOfEditingActionDp(const JarvoSmartSceneActionModel& action,
    const std::vector<FeaturePtr>& sorted)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : action.executorProperty.dictionaryValue())
        keys.push_back(key);
    for (std::size_t i = 0; i < sorted.size() && !keys.empty(); ++i) {
        const auto& f = sorted[i];
        if (!f || f->dataPoints.empty())
            continue;
        if (keys.size() == 1 && f->functionType == 0 && firstDpKey(f) == keys[0])
            return i;
        if (keys.size() > 1 && f->functionType == 1 && f->dataPoints.size() == keys.size()
            && std::all_of(f->dataPoints.begin(), f->dataPoints.end(), [&](const auto& dp) {
                   return dp && std::find(keys.begin(), keys.end(), dp->dpKey()) != keys.end();
               }))
            return i;
    }
    // Reached with no match or no keys at all. This is the largest size_t, so the caller's test
    // against m_sorted.size() rejects it.
    return std::size_t(-1);
}

// Builds the action for one function, for a device when groupId is empty and for the group
// otherwise. The result is null for a null function or, after an alert, when the device is gone or
// must be online and is not; callers skip a null. function->devId has to be set beforehand, as
// tapRow does, because the device name is looked up from it.
std::shared_ptr<JarvoSmartSceneActionModel> JVSelectFeatureViewController::createActionModelWithFeatureModel(const FeaturePtr& function,
    const std::string& groupId)
{
    if (!function)
        return nullptr;
    auto temp = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*function, deviceNameOf(function->devId));
    std::shared_ptr<JarvoSmartSceneActionModel> action;
    if (groupId.empty()) {
        action = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId(temp->entityId, temp->entityName, temp->executorProperty, temp->extraProperty);
    } else {
        auto group = groupOf(groupId);
        action = JarvoSmartSceneActionFactory::createGroupDpActionWithGroupId(groupId, group ? group->name() : std::string(), temp->executorProperty,
            temp->extraProperty);
    }
    if (!action)
        return nullptr;
    // The factories are not passed actionDisplayNew, so it has to be copied over separately.
    action->actionDisplayNew = temp->actionDisplayNew;
    // Only actions with this executor are checked against their device; others are returned as
    // built.
    if (action->actionExecutor == "dpIssue") {
        auto device = JarvoSmartDevice::deviceWithDeviceId(action->entityId);
        auto model = device ? device->deviceModel() : nullptr;
        if (!model) {
            JVAlertView::showSimpleAlertViewWithTitle(jv_localized("scene_action_device_maybe_removed"), "", JVAlertViewStyle::Alert,
                jv_localized("jv_alert_confirm"));
            return nullptr;
        }
        // A device of type 5 has to be online to get an action; other types pass even when
        // offline.
        if (model->deviceType() == 5 && !model->isOnline()) {
            JVAlertView::showSimpleAlertViewWithTitle(jv_localized("scene_zigbee_offline"), "", JVAlertViewStyle::Alert,
                jv_localized("cancel_tip"));
            return nullptr;
        }
    }
    return action;
}

void JVSelectFeatureViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_smart_scene_choose_func")));
    // The modes differ in their right bar item. The condition test comes first, so it wins over
    // editing.
    if (m_isCondition) {
        // Nothing to confirm: a point's picker makes the condition.
    } else if (isEditingDp()) {
        setJv_topBarRightItem(*this, JVNavigationBarItem::eraserItem());
    } else {
        m_next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
        m_next->setAccessibilityIdentifier("choose_function_next");
        if (auto theme = JVTheme::theme())
            m_next->setNormalTintColor(theme->primary_button_bg_color());
        m_next->setTargetAction(sharedFromThis<JVSelectFeatureViewController>(), &JVSelectFeatureViewController::nextItemAction);
        setJv_topBarRightItem(*this, m_next);
    }
    view()->addSubview(tableView());
    loadData();
}

void JVSelectFeatureViewController::loadData()
{
    showLoadingView();
    // The callbacks hold the page weakly, so a running request does not keep a closed page alive
    // and a late list is dropped.
    std::weak_ptr<JVSelectFeatureViewController> weak = weakFromThis<JVSelectFeatureViewController>();
    auto success = [weak](const JVEditFeatureService::Functions& functions) {
        if (auto self = weak.lock()) {
            self->getActionDpListSuccess(functions);
            self->hideLoadingView();
        }
    };
    // The error is shown even when the page is gone; only hiding the loading view needs it.
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->hideLoadingView();
        JXProgressUtils::showError(error);
    };
    if (m_isCondition) {
        auto device = JarvoSmartDevice::deviceWithDeviceId(m_entityId);
        auto model = device ? device->deviceModel() : nullptr;
        JarvoSmartSceneManager::sharedInstance()->getCondicationDeviceDPListWithDevId(model ? model->devId() : std::string(),
            [weak](const std::vector<JarvoSmartSceneDPModel>& points) {
                if (auto self = weak.lock()) {
                    self->getConditionDPListSuccess(points);
                    self->hideLoadingView();
                }
            },
            failure);
        return;
    }
    // A group id takes precedence over m_entityId.
    if (!m_groupId.empty())
        JVEditFeatureService::getActionGroupDPListWithGroupId(m_groupId, success, failure);
    else
        JVEditFeatureService::getActionDeviceDPListWithDevId(m_entityId, success, failure);
}

void JVSelectFeatureViewController::getActionDpListSuccess(const std::vector<FeaturePtr>& functions)
{
    // Drops null functions and those without points. rebuild and tapRow use the entries of
    // m_sorted without a null check and rely on this.
    std::vector<FeaturePtr> kept;
    for (const auto& f : functions)
        if (f && !f->dataPoints.empty())
            kept.push_back(f);
    JVSceneActionBuilder::configureColorModelWithList(kept);
    m_sorted = sortFeatures(kept, m_selectedDpIds, m_allowMultiDP, &m_selectedRows);
    m_loaded = true;
    rebuild();
    // When editing, the dialog of the edited function opens by itself, but only once: the flag is
    // set before the tap, so a later load does not open it again. isEditingDp() has to imply that
    // m_action is set, since it is dereferenced here.
    if (isEditingDp() && !m_hadPoped) {
        m_hadPoped = true;
        std::size_t row = indexOfEditingActionDp(*m_action, m_sorted);
        if (row < m_sorted.size())
            tapRow(row);
    }
}

const std::shared_ptr<JVTableView>& JVSelectFeatureViewController::tableView()
{
    // Created on first use, so viewDidLoad and both rebuild methods can ask for it in any order.
    // The frame is taken from the screen and bar sizes at that moment.
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableView->setBackgroundColor(UIColor::clearColor());
        m_tableView->setSeparatorColor(UIColor::clearColor());
        m_tableView->jv_config([](JVTableViewMaker& m) {
            m.cls("item", "JVEditSceneTableViewCell");
            m.cls("action", "JVEditSceneTableViewCell");
        });
    }
    return m_tableView;
}

void JVSelectFeatureViewController::rebuild()
{
    std::weak_ptr<JVSelectFeatureViewController> weak = weakFromThis<JVSelectFeatureViewController>();
    // This block captures by reference and has to run before jv_setup returns. The select blocks
    // are called later, on a tap, so they copy the index and hold the page weakly.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(20);
        for (std::size_t i = 0; i < m_sorted.size(); ++i) {
            const auto& f = m_sorted[i];
            const bool dimmed = i < m_selectedRows.size() && m_selectedRows[i];
            const bool chosen = m_cachedUserAction.count(createKeyWithFeatureModel(f, i)) > 0;
            // isSelected marks a dimmed row, one already in m_selectedDpIds, not one picked on
            // this page. A pick made here shows only through showColorFlag, and only for a colour
            // function.
            Value data = Value::dict({ { "isSelected", dimmed }, { "name", f->functionName },
                { "showColorFlag", chosen && f->isColorSelectType() } });
            m.cell("item").accessibilityIdentifier("choose_function").rawModel(f).customData(data)
                .height(JVEditSceneTableViewCell::getHeightWithCustomData(data, f))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->tapRow(i);
                });
        }
    });
}

void JVSelectFeatureViewController::tapRow(std::size_t row)
{
    if (m_isCondition) {
        tapConditionRow(row);
        return;
    }
    if (row >= m_sorted.size() || (row < m_selectedRows.size() && m_selectedRows[row]))
        return;
    auto f = m_sorted[row];
    // For a group the first member supplies the device id, with m_deviceId as the fallback when
    // the list is empty or starts with null. The id is written into the function object held by
    // m_sorted, where createActionModelWithFeatureModel reads it later.
    if (!m_groupId.empty()) {
        auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(Value(m_groupId).intValue());
        f->devId = members.empty() || !members.front() ? m_deviceId : members.front()->devId();
    } else {
        f->devId = m_entityId;
    }
    // The dialog starts from the last choice cached for this row, if there is one, so reopening a
    // row brings that choice back; otherwise it starts from m_action.
    auto start = m_action;
    if (auto it = m_cachedActionModel.find(createKeyWithFeatureModel(f, row)); it != m_cachedActionModel.end())
        start = it->second;
    std::weak_ptr<JVSelectFeatureViewController> weak = weakFromThis<JVSelectFeatureViewController>();
    JVSceneSelectFeatureDialogService::sharedInstance()->selectFeature(f, start, [weak, row](bool chosen) {
        if (auto self = weak.lock())
            self->dialogReport(row, chosen);
    });
}

void JVSelectFeatureViewController::dialogReport(std::size_t row, bool chosen)
{
    if (row >= m_sorted.size())
        return;
    auto f = m_sorted[row];
    // While editing, a chosen value goes straight into the session at m_position and the page
    // stays; only a false report returns to the editor. Otherwise the choice is just cached: the
    // key marks the row for next, and the model gives tapRow its starting point. A false report
    // outside editing changes nothing, so an earlier choice for the row remains.
    if (chosen) {
        if (isEditingDp()) {
            if (auto action = createActionModelWithFeatureModel(f, m_groupId))
                JVSceneEditManager::sharedInstance()->addAction(action, m_position);
        } else {
            std::string key = createKeyWithFeatureModel(f, row);
            m_cachedUserAction[key] = true;
            m_cachedActionModel[key] = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*f, deviceNameOf(f->devId));
        }
        rebuild();
        return;
    }
    // An edit ends with its dialog, saved or not.
    if (isEditingDp())
        JVSmartSceneUtil::backToEditor();
}

void JVSelectFeatureViewController::nextItemAction(JVNavigationBarItem&) { next(); }

void JVSelectFeatureViewController::next()
{
    // With nothing chosen the button has no effect and the page stays open.
    if (m_cachedUserAction.empty())
        return;
    if (JVAddSceneGuideManager::isInGuide()) {
        // The guide takes the actions in one call, so they are collected first, in row order
        // rather than the order of tapping. A function whose action could not be built is left
        // out.
        std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> chosen;
        for (std::size_t i = 0; i < m_sorted.size(); ++i)
            if (m_cachedUserAction.count(createKeyWithFeatureModel(m_sorted[i], i)))
                if (auto action = createActionModelWithFeatureModel(m_sorted[i], m_groupId))
                    chosen.push_back(action);
        JVAddSceneGuideManager::sharedInstance()->takeActions(std::move(chosen));
        return;
    }
    auto session = JVSceneEditManager::sharedInstance();
    // Each action is built afresh from its function instead of being taken from
    // m_cachedActionModel, so the device checks run at the moment of confirming.
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        if (!m_cachedUserAction.count(createKeyWithFeatureModel(m_sorted[i], i)))
            continue;
        if (auto action = createActionModelWithFeatureModel(m_sorted[i], m_groupId))
            session->addAction(action, m_position);
    }
    JVSmartSceneUtil::backToEditor();
}

// Sorts the points into free, used and grouped ones, in that order, and fills m_selectedRows and
// m_multiControlNames to the same length, so that one index serves all three vectors.
void JVSelectFeatureViewController::getConditionDPListSuccess(const std::vector<JarvoSmartSceneDPModel>& points)
{
    std::vector<JarvoSmartSceneDPModel> free, used, grouped;
    std::vector<std::string> groupNames;
    for (const auto& dp : points) {
        const Value& group = dp.mcGroups[0];
        // A point with a positive group id and a group name counts as grouped even when its own id
        // is among the used ones.
        if (group["id"].intValue() > 0 && !group["groupName"].stringValue().empty()) {
            grouped.push_back(dp);
            groupNames.push_back(group["groupName"].stringValue());
            continue;
        }
        std::string id = std::to_string(dp.dpId);
        bool isUsed = std::find(m_selectedDpIds.begin(), m_selectedDpIds.end(), id) != m_selectedDpIds.end();
        (isUsed ? used : free).push_back(dp);
    }
    m_points = free;
    m_points.insert(m_points.end(), used.begin(), used.end());
    m_points.insert(m_points.end(), grouped.begin(), grouped.end());
    m_selectedRows.assign(m_points.size(), false);
    m_multiControlNames.assign(m_points.size(), std::string());
    // Grouped rows are always dimmed, used ones only without m_allowMultiDP. With 3 free, 1 used
    // and 2 grouped points, dimming starts at row 4 when it is set and at row 3 when it is not;
    // the group names go to rows 4 and 5 in both cases.
    std::size_t dimFrom = m_allowMultiDP ? free.size() + used.size() : free.size();
    for (std::size_t i = dimFrom; i < m_points.size(); ++i)
        m_selectedRows[i] = true;
    for (std::size_t i = 0; i < grouped.size(); ++i)
        m_multiControlNames[free.size() + used.size() + i] = groupNames[i];
    m_loaded = true;
    rebuildConditions();
}

void JVSelectFeatureViewController::rebuildConditions()
{
    std::weak_ptr<JVSelectFeatureViewController> weak = weakFromThis<JVSelectFeatureViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(20);
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            // The cast turns the proxy that vector<bool> returns into a plain bool before it goes
            // into the dictionary.
            Value data = Value::dict({ { "isSelected", bool(m_selectedRows[i]) }, { "name", m_points[i].entityName },
                { "mutilCtlName", m_multiControlNames[i] } });
            m.cell("item").accessibilityIdentifier("choose_function").rawModel(m_points[i]).customData(data)
                .height(JVEditSceneTableViewCell::getHeightWithCustomData(data, nullptr))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->tapConditionRow(i);
                });
        }
    });
}

void JVSelectFeatureViewController::tapConditionRow(std::size_t row)
{
    // The bounds test on m_points also covers m_selectedRows, as both are given the same length.
    // Dimmed rows, grouped ones included, never open a picker.
    if (row >= m_points.size() || m_selectedRows[row])
        return;
    // Works on a copy, so the device id reaches the picker without altering the point kept for the
    // row.
    JarvoSmartSceneDPModel dp = m_points[row];
    dp.devId = m_entityId;
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    picker->setModel(dp);
    picker->setGroupId(m_groupId);
    picker->setSelectType(0);
    picker->setRow(m_position);
    // Without a navigation controller the prepared picker is dropped and the tap has no effect.
    if (auto nav = navigationController())
        nav->pushViewController(picker, true);
}
