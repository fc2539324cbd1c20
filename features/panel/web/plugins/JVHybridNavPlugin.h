#pragma once
// plugin.nav: the top bar around the page.
//
//   setTitle ("Help" | null)      the title; any other value is ignored
//   setHidden (true | false)      the bar's visibility
//   setBgColor ("#22242C")        the bar's colour; a text that does not parse clears it
//   setRightItem ("Done")                          a right-hand text item
//   setRightItemAndBadge ({"title", "badge"})      the same, with a red dot when "badge"
//   setRightIcon ("https://.../icon.png")          an icon item, its picture downloaded
//
// The right-item calls report every tap with finished = false and no
// data; absent or null removes the item (the call answers success once;
// the item's callback is not called again). Each configuration replaces the callback and takes a new tag,
// so an icon that arrives after a later configuration is dropped.
// setRightItemAndBadge with an argument that is not an object answers
// 1202. The page reaches all this only while it is trusted (the
// container checks every call).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/panel/web/JVHybridPlugin.h"
#include "platform/uikit/graphics/UIImage.h"

class JVNavigationBarItem;
class UIView;

class JVHybridNavPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridNavPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "nav"; }
    static bool requiresSingletonInstance() { return false; }
    static constexpr double kIconSide = 40;
    static constexpr double kBadgeSide = 8;

    // Fetches a picture; the answer (null on failure) comes on the main
    // queue. Tests install their own.
    using IconLoader = std::function<void(const std::string& url, std::function<void(UIImagePtr)> done)>;
    static IconLoader& iconLoader();

    JVHybridNavPlugin();

    const std::shared_ptr<JVNavigationBarItem>& rightItem();
    const std::shared_ptr<UIView>& rightItemBadgeDot();
    void rightItemAction(JVNavigationBarItem& item);

private:
    bool removeRightItemIfAsked(const Value& argument, const JVHybridCompletion& done);
    void installRightItem(JVHybridCompletion done);

    std::shared_ptr<JVNavigationBarItem> m_rightItem;
    JVHybridCompletion m_rightItemCallback;
    std::shared_ptr<UIView> m_rightItemBadgeDot;
    long m_lastTag { 0 };
};
