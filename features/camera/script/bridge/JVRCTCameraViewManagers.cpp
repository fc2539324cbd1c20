// The camera panels' view components: JVRCTCameraPlayer (the camera's live
// and SD video), JVRCTJarvoCameraPlayer (cloud playback), the time line
// JVRCTCameraTimeLineView and the sealed picture JVRCTAESImageView.
#include "features/camera/script/bridge/JVRCTAESImageView.h"
#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraPlayerView.h"
#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"
#include "platform/script/ScriptViewManager.h"

namespace {

// Routes a view's onChange block to the script's handler of that element.
template <class View>
void wireOnChange(const std::shared_ptr<View>& view)
{
    // The view stores this block, so a shared pointer inside it would form a cycle and the view
    // would never be freed.
    std::weak_ptr<View> weak = view;
    view->setOnChange([weak](const Value& body) {
        if (auto v = weak.lock())
            ScriptViewManager::sendEvent(*v, "onChange", body);
    });
}

// The property system hands over a plain UIView, so the type is checked first; a view of another
// kind is left alone.
void setPlayerAction(UIView& view, const Value& action)
{
    if (auto* player = dynamic_cast<JVRCTCameraPlayerView*>(&view))
        player->setAction(std::int32_t(action.intValue()));
}

} // namespace

// The two players differ only in their source: the camera or the cloud.
class JVRCTCameraPlayerManagerBase : public ScriptViewManager {
    JV_CLASS(JVRCTCameraPlayerManagerBase, ScriptViewManager)
protected:
    // The source is fixed here for every view this manager makes. Both players therefore share one
    // action setter and one event, and a change to either reaches both.
    explicit JVRCTCameraPlayerManagerBase(bool cloud) : m_cloud(cloud)
    {
        exportProperty("action", "NSInteger", setPlayerAction);
        exportEvent("onChange");
    }
    std::shared_ptr<UIView> view() override
    {
        auto player = UIView::make<JVRCTCameraPlayerView>();
        // The source is set before the view is handed out, because setAction reads this flag to
        // choose between the camera's and the cloud's video.
        player->setIsPPCS(m_cloud);
        wireOnChange(player);
        return player;
    }

private:
    bool m_cloud;
};

// Its views take their video from the context's camera object, for live pictures and SD recordings
// alike.
class JVRCTCameraPlayer : public JVRCTCameraPlayerManagerBase {
    JV_CLASS(JVRCTCameraPlayer, JVRCTCameraPlayerManagerBase)
public:
    JVRCTCameraPlayer() : JVRCTCameraPlayerManagerBase(false) { }
};
JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTCameraPlayer)

class JVRCTJarvoCameraPlayer : public JVRCTCameraPlayerManagerBase {
    JV_CLASS(JVRCTJarvoCameraPlayer, JVRCTCameraPlayerManagerBase)
public:
    JVRCTJarvoCameraPlayer() : JVRCTCameraPlayerManagerBase(true) { }
};
JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTJarvoCameraPlayer)

class JVRCTCameraTimeLineViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTCameraTimeLineViewManager, ScriptViewManager)
public:
    JVRCTCameraTimeLineViewManager()
    {
        // Declared for the panels; only the periods and the frames move it.
        exportProperty("action", "NSInteger", nullptr);
        exportProperty("playbackDay", "NSString", nullptr);
        exportProperty("currentTime", "NSString", nullptr);
        exportProperty("orientation", "NSInteger", nullptr);
        // Each update replaces the whole set of periods. Entries that are not dictionaries are
        // dropped, so a list of a dictionary, a number and a dictionary yields two periods, and an
        // empty list clears the line.
        exportProperty("timePieceList", "NSArray", [](UIView& view, const Value& list) {
            if (auto* line = dynamic_cast<JVRCTCameraTimeLineView*>(&view)) {
                Value periods = Value::array();
                for (const auto& entry : list.arrayValue())
                    if (entry.isDictionary())
                        periods.append(entry);
                line->setPeriods(periods);
            }
        });
        exportEvent("onChange");
    }
    std::shared_ptr<UIView> view() override
    {
        auto line = UIView::make<JVRCTCameraTimeLineView>();
        wireOnChange(line);
        // Making a line registers it as the one moved during playback. If two exist, the one made
        // last receives the updates, and the context keeps it alive until it is replaced.
        JVRCTCameraPanelContext::sharedInstance().setTimeLineView(line);
        return line;
    }
};
JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTCameraTimeLineViewManager)

class JVRCTAESImageViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTAESImageViewManager, ScriptViewManager)
public:
    JVRCTAESImageViewManager()
    {
        // The dictionary goes to the view whole; this manager does not look inside it.
        exportProperty("info", "NSDictionary", [](UIView& view, const Value& info) {
            if (auto* image = dynamic_cast<JVRCTAESImageView*>(&view))
                image->setInfo(info);
        });
        // The number is cast straight to the platform's enum, so the script must send the raw
        // values of UIViewContentMode.
        exportProperty("contentMode", "NSInteger", [](UIView& view, const Value& mode) {
            if (auto* image = dynamic_cast<JVRCTAESImageView*>(&view))
                image->setContentMode(UIViewContentMode(mode.intValue()));
        });
    }
    // No onChange wiring here: this manager exports no event, unlike the player and the time line.
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTAESImageView>(); }
};
JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTAESImageViewManager)
