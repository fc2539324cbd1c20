#pragma once
// JVSelManualTableViewCell: the tap-to-run row of the condition type menu.
// Tap-to-run cannot join other conditions, nor run actions a tap-to-run
// scene cannot hold (running or notifying others); the row then shows
// faded with the warning picture for its arrow, and a tap only says why.
// Otherwise a tap adds tap-to-run to the edited rule and brings the
// editor back. Both tests are made each time the row appears.
//
//   m.cell("item_manual").height(56).accessibilityIdentifier("auto_manual");
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"

class JVSelManualTableViewCell : public JVSceneLeftRightLabelTableViewCell {
    JV_CLASS(JVSelManualTableViewCell, JVSceneLeftRightLabelTableViewCell)
public:
    static constexpr const char* kWarning = "JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon";

    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override;
    void layoutSubviews() override;

    // The edited rule's first condition is not tap-to-run.
    static bool hasOtherCondition();
    // One of the edited rule's actions runs another rule, or notifies.
    static bool hasNotSupportAction();
    // Why tap-to-run is refused now (the condition test first), or nullopt.
    static std::optional<std::string> refusal();

    const std::shared_ptr<UIImageView>& warningImageView();
    const std::shared_ptr<UIView>& selectBackView();

private:
    std::shared_ptr<UIImageView> m_warningImageView;
    std::shared_ptr<UIView> m_selectBackView;
};
