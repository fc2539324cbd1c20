#pragma once
// JVSceneExecuteViewProtocol: a view that shows a scene's actions under a
// title and may hear a device's data points change while it shows (the
// log's detail pop-up hears nothing).
//
//   std::shared_ptr<JVSceneExecuteViewProtocol> view = popUp;
//   view->showWithTitle_actList(run.execResultMsg, details);
//
// Thread-safety: main thread only.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class JVSceneExecuteViewProtocol {
public:
    virtual ~JVSceneExecuteViewProtocol() = default;
    virtual void showWithTitle_actList(const std::string& title, const std::vector<JarvoSmartSceneLogDetailModel>& actions) = 0;
    virtual void updateCellStateWithDevId_dps(const std::string& devId, const Value& dps) = 0;
};
