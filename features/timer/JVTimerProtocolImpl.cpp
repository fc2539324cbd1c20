/*
 * Opens one of two timer screens from a panel's parameters. Each entry call finds the navigation
 * controller of the top screen, has a static builder fill a list controller, and pushes it with
 * animation. Without a navigation controller it returns false before building anything. The
 * builders check the form of each value they read and keep no state between calls.
 */
#include "features/timer/JVTimerProtocolImpl.h"

#include "features/timer/category/JXDeviceTimerListViewController.h"
#include "features/timer/list/JVTimerListViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTimerProtocolImpl);

std::shared_ptr<JVTimerListViewController> JVTimerProtocolImpl::timerListWithParams(const Value& params)
{
    auto list = std::make_shared<JVTimerListViewController>();
    // An id that is missing or not a string becomes empty text rather than stopping the screen
    // from opening.
    list->setGwId(params["gwId"].isString() ? params["gwId"].stringValue() : std::string());
    list->setDevId(params["devId"].isString() ? params["devId"].stringValue() : std::string());
    // An empty array counts as no config, so the controller keeps its own default.
    if (const Value& config = params["config"]; config.isArray() && config.count() > 0)
        list->setConfig(config);
    // The web container hands the group's id as a number, the script panels
    // as a text: both name the same group.
    if (const Value& group = params["groupId"]; group.isString() && !group.stringValue().empty())
        list->setGroupId(group.stringValue());
    else if (group.isInteger() && group.intValue() > 0)
        list->setGroupId(std::to_string(group.intValue()));
    return list;
}

bool JVTimerProtocolImpl::goToAlarmListActivity(const Value& params)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    nav->pushViewController(timerListWithParams(params), true);
    return true;
}

std::shared_ptr<JXDeviceTimerListViewController> JVTimerProtocolImpl::categoryListWithParams(const Value& params)
{
    // Reads an id given as text or as a positive whole number: 42 becomes "42", while 0, -5 or a
    // missing value gives empty text.
    auto text = [](const Value& v) {
        if (v.isString())
            return v.stringValue();
        return v.isInteger() && v.intValue() > 0 ? std::to_string(v.intValue()) : std::string();
    };
    auto list = std::make_shared<JXDeviceTimerListViewController>();
    // Accepts a real boolean or a non-zero number, so 1 means a group. A string such as "true"
    // does not.
    bool isGroup = params["isGroup"].isBool() ? params["isGroup"].boolValue()
                                              : params["isGroup"].isNumber() && params["isGroup"].doubleValue() != 0;
    list->setIsGroup(isGroup);
    list->setGwId(text(params["gwId"]));
    list->setDevId(text(params["devId"]));
    // Must come after the device id is set above, because for a group the group id replaces it.
    if (isGroup) {
        list->setGroupId(text(params["groupId"]));
        list->setDevId(text(params["groupId"]));
    }
    // Here config is a dictionary, unlike the array timerListWithParams takes. Category and repeat
    // fall back to empty text, while data and timerConfig are left unset if their form is wrong.
    if (const Value& config = params["config"]; config.isDictionary()) {
        list->setCategory(config["category"].isString() ? config["category"].stringValue() : std::string());
        list->setRepeat(config["repeat"].isString() ? config["repeat"].stringValue() : std::string());
        if (config["data"].isArray())
            list->setConfig(config["data"]);
        if (config["timerConfig"].isDictionary())
            list->setTimerConfig(config["timerConfig"]);
    }
    return list;
}

bool JVTimerProtocolImpl::gotoDpAlarm(const Value& params)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    nav->pushViewController(categoryListWithParams(params), true);
    return true;
}
