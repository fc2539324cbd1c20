/*
 * Takes the automation cell's size from the list's automation card, worked out for the current
 * screen width.
 */
#include "features/scene/guide/JVAddSmartRecommendAutoCell.h"

#include "features/scene/list/JVSceneLists.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddSmartRecommendAutoCell);

CGSize JVAddSmartRecommendAutoCell::autoCellSize()
{
    auto size = JVSceneLists::autoCardSize(JV_ScreenWidth());
    return { size.width, size.height };
}
