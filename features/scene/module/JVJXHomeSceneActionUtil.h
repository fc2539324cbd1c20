#pragma once
// JVJXHomeSceneActionUtil: opens a rule in the editor when it is chosen
// outside the scene tab's own lists (the home page, the "editScene" route,
// the guide's finish, a card of the tab) and runs a scene for the scene
// services. A rule the guide built and nobody saved opens as new without
// the admin check; a saved one opens after it, as a gateway panel's
// editor when a panel binds it, through the one kept animator.
//
//   JVJXHomeSceneActionUtil::sharedInstance()->editScene(scene);
//
// Thread-safety: main thread only (the singleton itself is made once, safely).

#include <memory>

struct JarvoSmartSceneModel;
class JVSceneTransitionAnimation;

class JVJXHomeSceneActionUtil {
public:
    static constexpr const char* kEventEditAutomation = "JV_EVENT_10000102";

    static std::shared_ptr<JVJXHomeSceneActionUtil> sharedInstance();
    // The editor's push and pop animator: made on first read, then kept.
    std::shared_ptr<JVSceneTransitionAnimation> animation();
    // Runs the scene and shows its run sheet.
    void executeScenen(const std::shared_ptr<JarvoSmartSceneModel>& scene);
    // False when nothing opened: no rule, no rights, a geofence without the
    // location it needs, or no screen to open from.
    bool editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene);

private:
    std::shared_ptr<JVSceneTransitionAnimation> m_animation;
};
