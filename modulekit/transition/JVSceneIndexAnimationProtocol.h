#pragma once
// The scene list's side of the card-to-editor transition.

#include <memory>

class UIView;

class JVSceneIndexAnimationProtocol {
public:
    virtual ~JVSceneIndexAnimationProtocol() = default;
    // The tapped card; a view that also conforms to
    // JVSceneCardAnimationViewProtocol.
    virtual std::shared_ptr<UIView> animationView() const = 0;
};
