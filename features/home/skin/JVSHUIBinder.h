#pragma once
// Puts a skin in place: binds the classes it names to the home screen's
// component protocols (a later binding of a protocol replaces the earlier
// class; a class that does not declare its protocol stops the launch with
// the registry's exception), and keeps the skin's UI settings in the skin
// manager, where the home screen reads them with its own defaults for the
// keys that are absent.
//
//   JVSHUIBinder::bindUISkin(BrandSkin());
//   JVSHUIBinder::bindUIConfig(std::map<std::string, std::any> { { JVSHUIConfigContentTabBarTitleKey, std::string("Casa") } });
//
// Thread-safety: main thread.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/home/skin/JVSHUISkeletonBindable.h"

class JVTabItemAttribute;

// The skin's UI settings, each equal to its own name.
inline constexpr const char* JVSHUIConfigContentBackgroundColorKey = "JVSHUIConfigContentBackgroundColorKey";
inline constexpr const char* JVSHUIConfigContentTabBarTitleKey = "JVSHUIConfigContentTabBarTitleKey";
inline constexpr const char* JVSHUIConfigContentTabBarNormalImageKey = "JVSHUIConfigContentTabBarNormalImageKey";
inline constexpr const char* JVSHUIConfigContentTabBarSelectedImageKey = "JVSHUIConfigContentTabBarSelectedImageKey";
// A JVSHTabBarAttributesBuilder: when present, the home tab is exactly
// what it returns and the three tab keys above are not read.
inline constexpr const char* JVSHUIConfigContentTabBarAttributesBuilderKey = "JVSHUIConfigContentTabBarAttributesBuilderKey";

using JVSHTabBarAttributesBuilder = std::function<std::shared_ptr<JVTabItemAttribute>()>;
using JVSHUIConfigDictionary = std::map<std::string, std::any>;

class JVSHUIBinder {
public:
    // The nine components in binding order: top bar, header 1st, 2nd and
    // 3rd, tab hover, device normal, device simple, share tip, empty tip.
    static void bindUISkin(const JVSHUISkeletonBindable& skin);
    // A JVSHUIConfigDictionary stores each pair (replacing a key already
    // there); anything else, an empty value included, changes nothing.
    static void bindUIConfig(const std::any& config);
    // An empty builder changes nothing.
    static void bindUIConfigForTabBarItemWithAttributesBuilder(JVSHTabBarAttributesBuilder builder);
};
