#pragma once
// The scene card on the scene list, as the scene transitions see it: the
// parts that grow into the editor's header or fade on the way.

#include <memory>

class UIImageView;
class UILabel;
class UIView;

class JVSceneCardAnimationViewProtocol {
public:
    virtual ~JVSceneCardAnimationViewProtocol() = default;
    virtual std::shared_ptr<UILabel> nameLabel() const = 0;
    virtual std::shared_ptr<UIImageView> backgroundImageView() const = 0;
    virtual std::shared_ptr<UIView> editImageView() const = 0;
    virtual std::shared_ptr<UIView> actionView() const = 0;
    virtual std::shared_ptr<UIView> dimView() const = 0;
};
