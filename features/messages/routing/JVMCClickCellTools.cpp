/*
 * Turns a tap on a message into an opened route, with a detour through the cloud for device panels
 * and automations. For those, handleClick looks up the owning home, getHomeIdSuccessWithDev goes
 * on at once or after the user agrees to switch, and handleCurrentHomeDevice or
 * handleCurrentHomeAuto checks that the target exists before openOutside is called. No state is
 * kept here: the message is copied into each callback, and the current home is read from the home
 * data service whenever it is needed.
 */
#include "features/messages/routing/JVMCClickCellTools.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/messages/dnd/JVDNDService.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVNotificationBlock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Both markers are searched for anywhere in the link, so scheme and host do not matter. The key is
// part of the marker: it has to come directly after the "?", and a link such as
// "panel?x=1&devId=5" is no device link.
constexpr const char* kPanelMarker = "panel?devId";
constexpr const char* kSceneMarker = "editScene?sceneId";

// Fills in the first "%@" only and returns a format without one as it is: "In %@" with "Cabin"
// gives "In Cabin".
std::string formatWith(const std::string& format, const std::string& value)
{
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

bool isDeviceLink(const std::string& url) { return url.find(kPanelMarker) != std::string::npos; }
bool isSceneLink(const std::string& url) { return url.find(kSceneMarker) != std::string::npos; }

std::string queryValue(const JarvoSmartMessageListModel& item, const char* key)
{
    return JVMCClickCellTools::dictionaryFromRoute(item.actionURL)[key].stringValue();
}

} // namespace

// Only the first "?" separates: "a?b=1" hands "b=1" to the parser, and a later "?" stays part of
// the query text. A link without any gives a nil Value.
Value JVMCClickCellTools::dictionaryFromRoute(const std::string& url)
{
    auto mark = url.find('?');
    if (mark == std::string::npos)
        return Value();
    return jv_dictionaryFromQuery(Value(url.substr(mark + 1)));
}

std::string JVMCClickCellTools::parseDevIdFromItem(const JarvoSmartMessageListModel& item)
{
    // The link type is tested first, so a devId in some other kind of link is not taken for a
    // panel's device.
    return isDeviceLink(item.actionURL) ? queryValue(item, "devId") : std::string();
}

// Without a route service the call does nothing.
void JVMCClickCellTools::openOutside(const std::string& url)
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(url, Value::dict(), JVRouteOrigin::External);
}

std::shared_ptr<JarvoSmartHome> JVMCClickCellTools::currentHome()
{
    std::int64_t id = currentHomeId();
    // An id of 0 or below means no current home, so no home object is asked for.
    return id > 0 ? JarvoSmartHome::homeWithHomeId(id) : nullptr;
}

std::int64_t JVMCClickCellTools::currentHomeId() { return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(); }

// The id changes before the notification goes out, so an observer that reads currentHomeId sees
// the new home. This method never runs `then` itself; it only travels under "block" for the
// observer to call.
void JVMCClickCellTools::switchHome(std::int64_t homeId, std::function<void()> then)
{
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
    NSNotificationCenter::defaultCenter().post(kJVMCNotificationHomeIdDidChanged, nullptr,
        Value::dict({ { "block", Value(JVNotificationBlock::make(std::move(then))) } }));
}

bool JVMCClickCellTools::homeHoldsDevice(const std::shared_ptr<JarvoSmartHome>& home, const std::string& devId)
{
    // An empty id must match nothing, or a device whose own id is empty would count as found.
    if (!home || devId.empty())
        return false;
    for (const auto& list : { home->deviceList(), home->sharedDeviceList() })
        for (const auto& device : list)
            if (device && device->devId() == devId)
                return true;
    return false;
}

// An empty link does nothing. A link that holds both markers is handled as a device, since that
// test decides the flag.
void JVMCClickCellTools::handleClick(const JarvoSmartMessageListModel& item)
{
    const std::string& url = item.actionURL;
    if (!isDeviceLink(url) && !isSceneLink(url)) {
        if (!url.empty())
            openOutside(url);
        return;
    }
    bool dev = isDeviceLink(url);
    Value body = dev ? Value::dict({ { "devId", queryValue(item, "devId") } })
                     : Value::dict({ { "ruleId", queryValue(item, "sceneId") } });
    // The message is captured by copy, so the answer can arrive after the caller's item is gone.
    JVDNDService::getHomeIdWithDev(dev, body,
        [dev, item](const Value& answer) { getHomeIdSuccessWithDev(dev, answer, item); },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVMCClickCellTools::getHomeIdSuccessWithDev(bool dev, const Value& answer, const JarvoSmartMessageListModel& item)
{
    std::string sceneId = queryValue(item, "sceneId");
    // currentHome() is called when this runs, not when it is built. After a switch it therefore
    // checks the new home instead of the one the tap was made in.
    auto goOn = [dev, sceneId, item] {
        if (dev)
            handleCurrentHomeDevice(currentHome(), item);
        else
            handleCurrentHomeAuto(sceneId, item);
    };
    // Only a home the cloud named: nothing is switched on a vague answer.
    if (!answer["ownerId"].isInteger()) {
        JXProgressUtils::showError(jv_localized(dev ? "jv_messageCenter_deviceRemove_tips" : "jv_messageCenter_autoRemove_tips"));
        return;
    }
    std::int64_t owner = answer["ownerId"].intValue();
    // A shared device needs no switch even if its owner's home differs, because homeHoldsDevice
    // also searches the shared list. With owner 7 and current home 3, isSharing true goes on for a
    // device, while an automation still leads to the question.
    if ((dev && answer["isSharing"].boolValue()) || owner == currentHomeId()) {
        goOn();
        return;
    }
    std::string title = formatWith(
        jv_localized(dev ? "jv_messageCenter_deviceShowInHome_tips" : "jv_messageCenter_autoShowInHome_tips"),
        answer["name"].stringValue());
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, "", nullptr,
        JVAlertViewStyle::Alert, { jv_localized("jv_messageCenter_change_home") }, jv_localized("jv_ez_status_failed_know"),
        [owner, goOn](const std::shared_ptr<JVAlertView>&, long index) {
            // Only index 1 switches; any other answer leaves the home as it is and opens nothing.
            if (index == 1)
                switchHome(owner, goOn);
        });
}

// A null home, as when none is current, counts as not holding the device and ends in the removal
// alert.
void JVMCClickCellTools::handleCurrentHomeDevice(const std::shared_ptr<JarvoSmartHome>& home, const JarvoSmartMessageListModel& item)
{
    // The exact id the link names, not any id that happens to be part of it.
    if (homeHoldsDevice(home, parseDevIdFromItem(item))) {
        openOutside(item.actionURL);
        return;
    }
    JVAlertView::showSimpleAlertViewWithTitle(jv_localized("jv_messageCenter_deviceRemove_tips"), "", JVAlertViewStyle::Alert,
        jv_localized("jv_alert_confirm"));
}

void JVMCClickCellTools::handleCurrentHomeAuto(const std::string& sceneId, const JarvoSmartMessageListModel& item)
{
    // Captures nothing, so it can be copied into the rule callback and run there later.
    auto gone = [] {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("jv_messageCenter_autoRemove_tips"), "", JVAlertViewStyle::Alert,
            jv_localized("jv_alert_confirm"));
    };
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    // With no id to look for, or no scene service to ask, the automation is reported as gone
    // straight away.
    if (sceneId.empty() || !scenes) {
        gone();
        return;
    }
    // An automation the service already knows opens without another request.
    if (scenes->sceneWithId(sceneId)) {
        openOutside(item.actionURL);
        return;
    }
    // The scene list may not be loaded yet (the scene tab never shown, or a
    // home just switched to): the home's rules, fresh, then look again.
    std::string url = item.actionURL;
    // The callbacks hold copies of the id and link, not the references passed in. A failed read
    // shows its own error and does not claim the automation was removed.
    scenes->homeScenes(
        [sceneId, url, gone](const JVSmartSceneProtocol::SceneList& list) {
            for (const auto& scene : list)
                if (scene && scene->sceneId == sceneId) {
                    openOutside(url);
                    return;
                }
            gone();
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}
