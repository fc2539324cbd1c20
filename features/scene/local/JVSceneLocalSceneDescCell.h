#pragma once
// JVSceneLocalSceneDescCell: the editor's note that a scene runs on its
// gateway: "runs locally" and the info mark beside it; a tap on either
// explains in an alert. The row's customData "isLocalScene" is true for a
// gateway-kept tap-to-run scene, false for a local automation.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/table/JVTableViewCell.h"

class JVButton;

class JVSceneLocalSceneDescCell : public JVTableViewCell {
    JV_CLASS(JVSceneLocalSceneDescCell, JVTableViewCell)
public:
    static constexpr const char* kIndicator = "JVSmartSceneModule.bundle/images/jv_scene_local_indicator";

    void cellWillAppear() override;
    void layoutSubviews() override;
    // Only the two buttons take touches: the rest of the row is its owner's.
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

    bool isLocalScene() const { return m_isLocalScene; }
    void setIsLocalScene(bool local);
    std::string sceneInfoIndicatorString() const;
    std::string sceneInfoDetailString() const;
    void showDesc();

    // Made on first use.
    const std::shared_ptr<JVButton>& localSceneButton();
    const std::shared_ptr<JVButton>& descButtonImage();

private:
    bool m_isLocalScene { false };
    std::shared_ptr<JVButton> m_text;
    std::shared_ptr<JVButton> m_icon;
};
