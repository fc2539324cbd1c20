#pragma once
// JVSceneLogDetailView: the pop-up that explains one run of the log: a card
// over the dimmed window with the run's title and one row per action
// (its name and what the cloud said of it), and a confirm button. A failed
// action's message is red; when the cloud lists the action's sub-results
// (a group's members) it is underlined, and a tap closes the pop-up and
// presents them (JVSceneLogErrorDetailViewController). Touches outside the
// card do nothing.
//
//   view->showWithTitle_actList(run.execResultMsg, details);
//
// The cloud marks an action 1 when done; every other status counts as not
// done (failed, not sent, cut short).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/scene/run/JVSceneSheetView.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class UIImageView;

class JVSceneLogDetailView : public JVSceneSheetView {
    JV_CLASS(JVSceneLogDetailView, JVSceneSheetView)
public:
    // 278, 350 or 422 points for one, two or any other number of actions.
    static double cardHeight(std::size_t actions);
    // 300 on a 320-point screen, else the width less 60.
    static double cardWidth(double screenWidth);
    static bool isFailed(const JarvoSmartSceneLogDetailModel& action) { return action.execStatus != 1; }
    static bool isActionable(const JarvoSmartSceneLogDetailModel& action) { return isFailed(action) && !action.detail.empty(); }
    // The cloud's message, or the status itself when the cloud gave none.
    static std::string messageOf(const JarvoSmartSceneLogDetailModel& action);
    // Where an action's icon comes from: the log's own address, else the
    // device's or group's picture (a bundle placeholder meanwhile), else
    // the bundle picture of its kind.
    struct Icon {
        std::string url;
        std::string bundleImage;
    };
    static Icon iconOf(const JarvoSmartSceneLogDetailModel& action);
    static constexpr const char* kDeviceEmpty = "DURezadIviverirArovudeVir.bundle/jv_device_empty";

    void showWithTitle_actList(const std::string& title, const std::vector<JarvoSmartSceneLogDetailModel>& actions);
    void hide();
    // The tap on an action's message: its sub-results, when it has some.
    void showDetail(std::size_t index);

    const std::vector<JarvoSmartSceneLogDetailModel>& dataSource() const { return m_dataSource; }
    // The rows' icons, in order (tests).
    const std::vector<std::shared_ptr<UIImageView>>& iconViews() const { return m_icons; }

private:
    std::vector<JarvoSmartSceneLogDetailModel> m_dataSource;
    std::vector<std::shared_ptr<UIImageView>> m_icons;
};
