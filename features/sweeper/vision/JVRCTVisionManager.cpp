/*
 * Connects script calls to the map content view that the state registry holds at the moment.
 * State, refresh and zone calls are handed to the registry, while reading points asks the view
 * itself. Saving a picture takes the longest route: it finds the view, settles photo access,
 * gathers the cells of two layers, draws them into one image, writes a PNG and answers through one
 * of two callbacks.
 */
#include "features/sweeper/vision/JVRCTVisionManager.h"

#include <algorithm>

#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/vision/JVRCTVisionMapContentView.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/script/ScriptBridge.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTVisionManager)

namespace {

// The vision map's walls and cleaned floor as one picture, into the photo
// library; each layer's cells are read while no other caller builds from them.
Result<std::string> saveMapPicture(const JVRCTVisionMapContentView& view)
{
    Value cells = Value::array({});
    // The global cells come first, so a local cell on the same spot is painted over the global
    // one.
    for (const auto& layer : { view.globalLayer(), view.localLayer() }) {
        layer->lock();
        Value list = layer->rn_pointData();
        layer->unlock();
        for (const Value& entry : list.arrayValue())
            cells.append(entry);
    }
    if (cells.count() == 0)
        return std::unexpected(JVRCTBridgeModule::error("the map shows no cells yet"));
    auto image = view.globalLayer()->getImageFromPathData(cells);
    if (!image)
        return std::unexpected(JVRCTBridgeModule::error("the picture could not be drawn"));
    JV_TRY(Bytes png, UIImagePNGRepresentation(*image));
    // A fresh UUID gives each picture its own file, so a later save does not replace an earlier
    // one. The script receives this name without the directory.
    std::string name = "jv_robot_map_" + NSUUID().UUIDString() + ".png";
    JV_TRY_STATUS(NSFileManager::writeAtomically((PHPhotoLibrary::picturesDirectory() / name).string(), png));
    return name;
}

} // namespace

JVRCTVisionManager::JVRCTVisionManager()
    : JVRCTBridgeModule({ "setVisionMapState", "refreshStateView", "addVisionMapRectWithType", "getVisionMapPoints",
          "saveVisionMapPicture" })
{
    implement("saveVisionMapPicture", [](const ScriptCall& call) {
        auto success = call.callback(0), failure = call.callback(1);
        // A current view of another type fails the cast and is reported like a missing one.
        auto view = std::dynamic_pointer_cast<JVRCTVisionMapContentView>(JVRCTSweeperMapStateManager::getContentView());
        if (!view)
            return (void)failure(JVRCTBridgeModule::error("native view is nil"));
        // The permission prompt may stay open for long, so the view is held weakly and looked up
        // again once the answer is in.
        std::weak_ptr<JVRCTVisionMapContentView> weak = view;
        auto save = [weak, success, failure](PHAuthorizationStatus status) {
            auto view = weak.lock();
            if (status != PHAuthorizationStatus::Authorized && status != PHAuthorizationStatus::Limited)
                return (void)failure(JVRCTBridgeModule::error("no access to the photos"));
            if (!view)
                return (void)failure(JVRCTBridgeModule::error("native view is nil"));
            auto saved = saveMapPicture(*view);
            if (!saved)
                return (void)failure(saved.error());
            success({ *saved });
        };
        // Only an undecided status asks the user; a decided one goes straight to save, which turns
        // down whatever is neither authorized nor limited.
        if (PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::NotDetermined)
            PHPhotoLibrary::requestAuthorization(save);
        else
            save(PHPhotoLibrary::authorizationStatus());
    });
    implement("setVisionMapState", [](const ScriptCall& call) {
        // A negative number is raised to 0 before the cast; -1 would otherwise become the largest
        // unsigned value.
        JVRCTSweeperMapStateManager::setSweeperMapState(std::uint64_t(std::max<std::int64_t>(0, call[0].intValue())));
        if (auto done = call.callback(1))
            done(Value::Array {});
    });
    implement("refreshStateView", [](const ScriptCall&) { JVRCTSweeperMapStateManager::refreshSweeperStateView(); });
    implement("addVisionMapRectWithType", [](const ScriptCall& call) {
        JVRCTSweeperMapStateManager::setSweeperMapRectType(std::uint64_t(std::max<std::int64_t>(0, call[0].intValue())));
    });
    implement("getVisionMapPoints", [](const ScriptCall& call) {
        auto view = JVRCTSweeperMapStateManager::getContentView();
        // With no current view the script still gets the same form of answer, type 0 and no
        // points.
        if (auto done = call.callback(0))
            done({ view ? view->userInfo() : Value::dict({ { "type", 0 }, { "data", Value::array({}) } }) });
    });
}
