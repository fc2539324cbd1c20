#pragma once
// JVAddSmartRecommendAutoCell: a recommended automation template in the add
// guide's sheet: the tab's template card (JVSceneIndexAutoCell) in a collection cell
// (JVAddSmartRecommendCardCell).
//
//   cell->setSceneModel(scene);
//   cell->setAddTapped([weak, scene] { ... the editor ... });
//   cell->setBodyTapped([weak, section, row] { ... the detail page ... });
//
// Thread-safety: main thread only.

#include "features/scene/guide/JVAddSmartRecommendCardCell.h"
#include "features/scene/tab/JVSceneIndexAutoCell.h"

class JVAddSmartRecommendAutoCell : public JVAddSmartRecommendCardCell<JVSceneIndexAutoCell> {
    JV_CLASS(JVAddSmartRecommendAutoCell, JVAddSmartRecommendCardCell<JVSceneIndexAutoCell>)
public:
    static constexpr const char* kIdentifier = "JVAddSmartGuidRecommendAutoCellIdentifier";
    // One across the screen, inside its margins.
    static CGSize autoCellSize();
};
