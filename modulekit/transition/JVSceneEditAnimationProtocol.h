#pragma once
// The scene editor's side of the card-to-editor transition.

#include <memory>

class UIImageView;
class UIView;

class JVSceneEditAnimationProtocol {
public:
    virtual ~JVSceneEditAnimationProtocol() = default;
    // The coloured header the card grows into.
    virtual std::shared_ptr<UIView> animationView() const = 0;
    // The editor's page under its header, shown whole once the card has grown.
    virtual std::shared_ptr<UIView> bgImageView() const = 0;
    // The header's controls, a view conforming to
    // JVSceneEditAnimationViewProtocol; null when the editor has none.
    virtual std::shared_ptr<UIView> animateMainView() const = 0;
};
