#include "features/timer/JVTimerProtocolImpl.h"

#include "features/timer/list/JVTimerListViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTimerProtocolImpl);

std::shared_ptr<JVTimerListViewController> JVTimerProtocolImpl::timerListWithParams(const Value& params)
{
    auto list = std::make_shared<JVTimerListViewController>();
    list->setGwId(params["gwId"].isString() ? params["gwId"].stringValue() : std::string());
    list->setDevId(params["devId"].isString() ? params["devId"].stringValue() : std::string());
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

bool JVTimerProtocolImpl::gotoDpAlarm(const Value&)
{
    return false;
}
