#pragma once
// JVAddSmartRecommendSceneCell: a recommended tap-to-run template in the add
// guide's sheet: the tab's template card (JVSceneIndexSceneCell) in a collection cell
// (JVAddSmartRecommendCardCell).
//
//   cell->setSceneModel(scene);
//   cell->setAddTapped([weak, scene] { ... the editor ... });
//   cell->setBodyTapped([weak, section, row] { ... the detail page ... });
//
// Thread-safety: main thread only.

#include "features/scene/guide/JVAddSmartRecommendCardCell.h"
#include "features/scene/tab/JVSceneIndexSceneCell.h"

class JVAddSmartRecommendSceneCell : public JVAddSmartRecommendCardCell<JVSceneIndexSceneCell> {
    JV_CLASS(JVAddSmartRecommendSceneCell, JVAddSmartRecommendCardCell<JVSceneIndexSceneCell>)
public:
    static constexpr const char* kIdentifier = "JVAddSmartGuidRecommendSceneCellIdentifier";
    // Two side by side on the screen's width.
    static CGSize sceneCellSize();
};
