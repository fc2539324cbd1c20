/*
 * Takes the tap-to-run cell's size from the list's scene card, worked out for the current screen
 * width.
 */
#include "features/scene/guide/JVAddSmartRecommendSceneCell.h"

#include "features/scene/list/JVSceneLists.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddSmartRecommendSceneCell);

CGSize JVAddSmartRecommendSceneCell::sceneCellSize()
{
    auto size = JVSceneLists::sceneCardSize(JV_ScreenWidth());
    return { size.width, size.height };
}
