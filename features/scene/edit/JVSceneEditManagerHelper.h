#pragma once
// JVSceneEditManagerHelper: the editor's catalogue. It hands out the kinds
// of condition and action the add lists offer (one entry object per kind,
// named once), grows the condition kinds with what the cloud's condition
// catalogue holds (recognised faces, members coming home), keeps that
// catalogue's weather list while an editor is open, and writes the
// one-line description that names a scene made by the guide or a template.
//
//   auto helper = JVSceneEditManagerHelper::sharedInstance();
//   helper->getConditionDefaultArr(showNow, growLater, false);
//   model->name = helper->getSceneTitleFromSceneModel(*model);
//   helper->clearData();   // the editor closed, or the account signed out
//
// Thread-safety: main thread; blocks run on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

// One kind of the add lists.
struct JVSceneItemTypeModel {
    enum Type : std::int64_t {
        TapToRun = 0, Weather = 1, Location = 2, Timer = 3, DeviceStatus = 4, MemberHome = 5, Face = 6,
        DeviceAction = 7, SceneAction = 8, NoticeAction = 9, DelayAction = 10,
        // The full condition menu, for the kinds the list does not show.
        MoreConditions = 11,
    };
    std::int64_t itemType { 0 };
    std::string entityName;
    // An image of the app's resources, or an http address.
    std::string iconUrl;
    // The catalogue entry behind a face or member kind.
    JarvoSmartSceneDPModel dpModel;
};

class JVSceneEditManagerHelper {
public:
    using Items = std::vector<JVSceneItemTypeModel>;
    using ItemsBlock = std::function<void(const Items&)>;
    static constexpr std::size_t kTitleLimit = 90;

    static std::shared_ptr<JVSceneEditManagerHelper> sharedInstance();

    // The entry of a kind, named as the user reads it.
    JVSceneItemTypeModel entry(std::int64_t itemType) const;
    // Tap-to-run, weather, timer, device status.
    Items getDefaultConditions() const;
    // Device, scene, notice, delay; `block` runs before this returns.
    void getTaskArr(const ItemsBlock& block) const;
    // With a cached catalogue and no forcing, the full list at once to
    // `defaults` (or, without it, to `loaded`); else the defaults at once
    // and the full list (the defaults after a failed load) once loaded.
    void getConditionDefaultArr(ItemsBlock defaults, ItemsBlock loaded, bool forceRefresh);
    // The default kinds, then a face or member kind per catalogue item.
    Items conditionsWith(const std::vector<JarvoSmartSceneDPModel>& devConditions) const;
    // The catalogue's weather kinds; nullopt before a load and after clearData.
    std::optional<std::vector<JarvoSmartSceneDPModel>> getWhetherConditionList() const;
    void clearData();

    std::string getSceneConditionDescriptionWithSceneModel(const JarvoSmartSceneModel& scene) const;
    std::string getSceneActionDescriptionWithSceneModel(const JarvoSmartSceneModel& scene) const;
    // The actions (a tap-to-run scene), else conditions "," actions; at
    // most 90 UTF-16 units.
    std::string getSceneTitleFromSceneModel(const JarvoSmartSceneModel& scene) const;
    // `text` with one blank (when `withSpace`) and `piece`; unchanged without a piece.
    static std::string append(const std::optional<std::string>& piece, const std::string& text, bool withSpace);

private:
    void load(std::function<void(std::optional<Items>)> done);
};
