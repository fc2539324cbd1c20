#pragma once
// The controls of the scene editor's header, as the scene transitions see
// them.

#include <memory>

class UILabel;
class UIView;

class JVSceneEditAnimationViewProtocol {
public:
    virtual ~JVSceneEditAnimationViewProtocol() = default;
    virtual std::shared_ptr<UILabel> nameLabel() const = 0;
    virtual std::shared_ptr<UILabel> subNameLabel() const = 0;
    virtual std::shared_ptr<UIView> editNameButton() const = 0;
    virtual std::shared_ptr<UIView> editImageButton() const = 0;
    virtual std::shared_ptr<UIView> sceneInfoIndicator() const = 0;
};
