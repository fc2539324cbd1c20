#pragma once
// A home-screen quick action: a type the app switches on, a title, an
// optional subtitle, an icon name and user info.

#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class UIApplicationShortcutItem : public NSObject {
    JV_CLASS(UIApplicationShortcutItem, NSObject)
public:
    UIApplicationShortcutItem() = default;
    UIApplicationShortcutItem(std::string type, std::string localizedTitle, std::string localizedSubtitle = {},
        std::string iconName = {}, Value userInfo = {})
        : m_type(std::move(type))
        , m_title(std::move(localizedTitle))
        , m_subtitle(std::move(localizedSubtitle))
        , m_icon(std::move(iconName))
        , m_userInfo(std::move(userInfo))
    {
    }

    const std::string& type() const { return m_type; }
    const std::string& localizedTitle() const { return m_title; }
    const std::string& localizedSubtitle() const { return m_subtitle; }
    // A template image name in the bundle.
    const std::string& iconName() const { return m_icon; }
    const Value& userInfo() const { return m_userInfo; }

private:
    std::string m_type;
    std::string m_title;
    std::string m_subtitle;
    std::string m_icon;
    Value m_userInfo;
};
