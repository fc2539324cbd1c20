#pragma once
// JVRCTTopBar: the "JVRCTTopBar" component's view. It draws nothing: each
// property styles the navigation bar of the panel screen that placed it
// (left, centre and right items, their tints, the bar's background, the
// bar shown or hidden with the panel's root view below it or full height).
// The panel is found through the script root view the bar lives in, never
// through whichever panel is current, so a bar of a panel underneath
// cannot restyle the one on top. Texts and images are kept, so an item
// hidden and shown again comes back as it was.
//
// Thread rule: main queue.
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class JVRCTPanelContext;
class JVNavigationBarItem;

class JVRCTTopBar : public UIView {
    JV_CLASS(JVRCTTopBar, UIView)
public:
    enum class Place { Left, Center, Right };

    void setText(Place place, std::optional<std::string> text);
    void setImage(Place place, UIImagePtr image);
    void setTextColor(Place place, const std::string& hex);
    void setItemHidden(Place place, bool hidden);
    void setBarBackgroundColor(UIColorPtr colour);
    void setBarHidden(bool hidden);

    // The context of the panel whose root view holds this bar.
    std::shared_ptr<JVRCTPanelContext> panelContext() const;

private:
    std::shared_ptr<JVNavigationBarItem> item(Place place) const;
    void refresh(Place place) const;

    std::optional<std::string> m_texts[3];
    UIImagePtr m_images[3];
};
