/*
 * Carries out the taps that message cells handle themselves. The functions are static and keep no
 * state: each works from the message it is given and hands over to the link tools, the route
 * service, the video player or the photo browser.
 */
#include "features/messages/cells/JVMessageCellRow.h"

#include "features/messages/center/JVMessageEvents.h"
#include "features/messages/center/JVMessagePicture.h"
#include "features/messages/routing/JVMCClickCellTools.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "uikit/video/JVVideoPlayerView.h"

void JVMessageCellActions::followLink(const JarvoSmartMessageListModel& message)
{
    JVMCClickCellTools::handleClick(message);
    jv_usageEvent(JV_EVENT_10000266, Value::dict({ { "message_id", message.msgId } }));
}

Value JVMessageCellActions::mediaRouteParams(const JarvoSmartMessageListModel& message, long type)
{
    // Type 0 picks the videos and every other value the recordings. Only the first entry is used,
    // and an empty list gives an empty mediaUrl instead of reading past the end.
    const auto& list = type == 0 ? message.attachVideos : message.attachAudios;
    return Value::dict({ { "devId", JVMCClickCellTools::parseDevIdFromItem(message) }, { "msgId", message.msgId },
        { "msgTitle", message.msgTypeContent }, { "msgTime", message.dateTime },
        { "mediaUrl", list.empty() ? std::string() : list.front() }, { "type", std::to_string(type) } });
}

void JVMessageCellActions::openMedia(const JarvoSmartMessageListModel& message, long type)
{
    // Without a route service the tap has no effect.
    if (auto routes = JVModule::routeService())
        routes->openRoute("msg_media_play", mediaRouteParams(message, type));
}

void JVMessageCellActions::openAttachment(const JarvoSmartMessageListModel& message,
    const std::function<void()>& actionBlock)
{
    // Both an empty list and one with several entries end here.
    if (message.attachPicList.size() != 1)
        return;
    const auto& attachment = message.attachPicList.front();
    if (attachment.isVideo) {
        // Runs before the top screen is looked up, so a screen change made by the block is taken
        // into account. It is optional, and it is not called for a picture.
        if (actionBlock)
            actionBlock();
        auto top = JV_TopViewController();
        auto player = std::make_shared<JVVideoPlayerView>(CGRect {});
        // Autoplay and the address are set before the player is shown. If there is no top screen,
        // the player is not shown at all.
        player->setShouldautoPlay(true);
        player->setVideoUrl(attachment.url);
        if (top)
            player->showInView(top->view());
        return;
    }
    if (auto browser = JVPhotoBrowser::initWithstrURLs({ attachment.url }, 0))
        if (auto top = JV_TopViewController())
            top->presentViewController(browser, true);
}
