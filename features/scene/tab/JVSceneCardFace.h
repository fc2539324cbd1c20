#pragma once
// JVSceneCardFace: what both kinds of the tab's card wear: the rule's
// picture, a gradient of its colour over it, its name and device count in
// white, and the corner button ("···" on an own rule, "+" on a template).
// A card makes one, puts it on itself first, then adds what is its own
// (the cover icon, the icon strip, the switch) and places the labels.
//
//   JVSceneCardFace face({ .nameSize = 15 });
//   face.putOn(*this);
//   face.show(scene.get(), JVSceneLists::sceneDeviceCount(*scene), false);
//   face.layoutBackdrop(bounds());
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "platform/uikit/geometry/CGRect.h"

class CAGradientLayer;
struct JarvoSmartSceneModel;
class UIButton;
class UIImageView;
class UILabel;
class UIView;

class JVSceneCardFace {
public:
    struct Look {
        double nameSize { 15 };
        // A dim plate behind the picture while it loads (or when there is none).
        bool dimBackdrop { false };
    };

    explicit JVSceneCardFace(Look look);

    void putOn(UIView& card) const;
    // Everything the face shows, so a card used again keeps nothing of its
    // last rule; no rule shows an empty face.
    // The recommendation sheet's cards wear its own corner pictures.
    enum class Corners { Tab, RecommendationSheet };
    void show(const JarvoSmartSceneModel* scene, std::int64_t devices, bool recommend, Corners corners = Corners::Tab);
    // The picture, gradient and corner button fill and sit in `bounds`.
    void layoutBackdrop(CGRect bounds);

    const std::shared_ptr<UIImageView>& background() const { return m_background; }
    const std::shared_ptr<CAGradientLayer>& gradient() const { return m_gradient; }
    const std::shared_ptr<UILabel>& name() const { return m_name; }
    const std::shared_ptr<UILabel>& count() const { return m_count; }
    const std::shared_ptr<UIButton>& corner() const { return m_corner; }
    // The plate carrying the gradient over the picture.
    const std::shared_ptr<UIView>& cover() const { return m_cover; }

private:
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIView> m_cover;
    std::shared_ptr<CAGradientLayer> m_gradient;
    std::shared_ptr<UILabel> m_name, m_count;
    std::shared_ptr<UIButton> m_corner;
};
