#pragma once
// JVTabItemStyleConfig: one entry of "customTabs" in config_tab_style.json,
// the title and icons the brand gives one tab module's tabs.
//
//   "customTabs": { "JVSmartHouse": { "itemTitle": "Home", "normalImage": "tab_home",
//                                     "selectImage": "tab_home_on", "enableSelectTint": false } }
//
// The tint switches are -1 while not set, else 0 (icon in its own colours)
// or 1 (icon drawn as a template in the bar's tint).

#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVTabItemStyleConfig : public NSObject {
    JV_CLASS(JVTabItemStyleConfig, NSObject)
public:
    static constexpr long kTintNotSet = -1;

    // From an entry object; keys of the wrong type stay unset.
    static std::shared_ptr<JVTabItemStyleConfig> configWithDictionary(const Value& entry);

    const std::optional<std::string>& pageTitle() const { return m_pageTitle; }
    void setPageTitle(std::optional<std::string> title) { m_pageTitle = std::move(title); }
    const std::optional<std::string>& itemTitle() const { return m_itemTitle; }
    void setItemTitle(std::optional<std::string> title) { m_itemTitle = std::move(title); }
    const std::optional<std::string>& normalImage() const { return m_normalImage; }
    void setNormalImage(std::optional<std::string> name) { m_normalImage = std::move(name); }
    const std::optional<std::string>& selectImage() const { return m_selectImage; }
    void setSelectImage(std::optional<std::string> name) { m_selectImage = std::move(name); }
    long enableNormalTint() const { return m_enableNormalTint; }
    void setEnableNormalTint(long tint) { m_enableNormalTint = tint; }
    long enableSelectTint() const { return m_enableSelectTint; }
    void setEnableSelectTint(long tint) { m_enableSelectTint = tint; }

private:
    std::optional<std::string> m_pageTitle;
    std::optional<std::string> m_itemTitle;
    std::optional<std::string> m_normalImage;
    std::optional<std::string> m_selectImage;
    long m_enableNormalTint { kTintNotSet };
    long m_enableSelectTint { kTintNotSet };
};
