#pragma once
// The model of one camera tool bar button: pictures, titles and text
// colours per control state, an accessibility identifier, and an action
// sent to a weakly held target. An item made with a picture also gets a
// disabled picture: the normal one at 10 % opacity.
//
//   auto item = JVCameraToolBarButtonItem::itemWithImage(icon, self, [](Page& p) { p.snapshot(); });

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class JVCameraToolBarButtonItem : public NSObject {
    JV_CLASS(JVCameraToolBarButtonItem, NSObject)
public:
    using Action = std::function<void(NSObject& target)>;

    JVCameraToolBarButtonItem() = default;
    JVCameraToolBarButtonItem(UIImagePtr image, std::weak_ptr<NSObject> target, Action action);
    template<class Target, class Fn>
    static std::shared_ptr<JVCameraToolBarButtonItem> itemWithImage(UIImagePtr image, const std::shared_ptr<Target>& target, Fn fn)
    {
        return std::make_shared<JVCameraToolBarButtonItem>(std::move(image), std::static_pointer_cast<NSObject>(target),
            [fn](NSObject& t) { fn(static_cast<Target&>(t)); });
    }

    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string id) { m_identifier = std::move(id); }
    // A null value removes the state's entry.
    void setImage_forState(UIImagePtr image, unsigned state);
    UIImagePtr imageForState(unsigned state) const;
    void setTitle_forState(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTextColor_forState(UIColorPtr color, unsigned state);
    UIColorPtr textColorForState(unsigned state) const;
    void setTarget(std::weak_ptr<NSObject> target) { m_target = std::move(target); }
    void setAction(Action action) { m_action = std::move(action); }

    // Sends the action when the target still lives and an action is set.
    void performAction();

    // The normal picture at 10 % opacity, same size, at the screen's scale.
    static UIImagePtr jv_defaultDisabledImageWithNormalImage(const UIImagePtr& image);

private:
    std::string m_identifier;
    std::map<unsigned, UIImagePtr> m_images;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, UIColorPtr> m_textColors;
    std::weak_ptr<NSObject> m_target;
    Action m_action;
};
