/*
 * Turns a scene route target into an editor screen and registers the makers through which the
 * routes reach it. install() ties the new-rule and existing-rule screens to editorFor() and the
 * add-smart screen to the guide; no controller is built until a maker runs.
 */
#include "features/scene/edit/JVSceneEditorPages.h"

#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "features/scene/module/JVSceneScreens.h"

namespace JVSceneEditorPages {

std::shared_ptr<JVEditSceneViewController> editorFor(const JVSceneRouteTarget& target)
{
    using Screen = JVSceneRouteTarget::Screen;
    auto editor = std::make_shared<JVEditSceneViewController>();
    // Always set: the session keeps the last kind it was given.
    editor->setSceneType(std::uint64_t(target.sceneType));
    editor->setZigBeeDevId(target.zigBeeDevId);
    editor->setAllowAllDeviceInLocalScene(target.allowAllDevices);
    switch (target.screen) {
    case Screen::EditorExisting:
        // An existing rule cannot be opened without its model, so the caller gets nullptr instead
        // of an empty editor.
        if (!target.sceneModel)
            return nullptr;
        editor->setSceneModel(target.sceneModel);
        break;
    case Screen::EditorNew:
        // Each extra is optional and independent of the others; a target with none opens a plain
        // new editor.
        if (target.sceneModel)
            editor->setGuideSceneModel(target.sceneModel);
        if (target.condition)
            editor->setDefaultConditions({ target.condition });
        if (target.action)
            editor->setDefaultActions({ target.action });
        if (target.addSuccess)
            editor->setAddSuccessCallback(target.addSuccess);
        break;
    // The guide's screen would end here too, since it has its own maker.
    default:
        return nullptr;
    }
    return editor;
}

void install()
{
    using Screen = JVSceneRouteTarget::Screen;
    for (Screen screen : { Screen::EditorNew, Screen::EditorExisting })
        JVSceneScreens::setMaker(screen, [](const JVSceneRouteTarget& target) -> std::shared_ptr<UIViewController> {
            // A nullptr from editorFor() is passed on to whoever ran the maker.
            return editorFor(target);
        });
    // The three add routes open the guide, which opens the editor itself.
    JVSceneScreens::setMaker(Screen::AddSmartGuide,
        [](const JVSceneRouteTarget&) -> std::shared_ptr<UIViewController> { return std::make_shared<JVAddSmartGuidViewController>(); });
}

} // namespace JVSceneEditorPages
