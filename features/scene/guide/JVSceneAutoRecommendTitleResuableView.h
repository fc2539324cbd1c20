#pragma once
// JVSceneAutoRecommendTitleResuableView: a section's title in the add
// guide's recommendation sheet ("Scenes" over the tap-to-run templates,
// "Automation" over the others): bold 14 pt, 16 pt in from both sides,
// 10 pt above the header's bottom.
//
//   header->recommendTitleLabel()->setText(jv_localized("jv_smart_scene"));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/lists/UICollectionReusableView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UILabel;

class JVSceneAutoRecommendTitleResuableView : public UICollectionReusableView {
    JV_CLASS(JVSceneAutoRecommendTitleResuableView, UICollectionReusableView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kIdentifier = "kJVSceneAutoRecommendTitleResuableViewIdentifier";
    static constexpr double kHeight = 56;

    JVSceneAutoRecommendTitleResuableView();
    const std::shared_ptr<UILabel>& recommendTitleLabel() const { return m_recommendTitleLabel; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_recommendTitleLabel;
};
