/*
 * Reads the bundled tab style during construction and hands the bar-wide parts (tint, separator,
 * background) to the tab service right away. The title colours and the per-class entries stay in
 * members, which the two tab bar callbacks consult when items and titles are built. Entries are
 * stored under a resolved class name, so a tab can only be restyled if the config service already
 * listed its class when the file was read.
 */
#include "modulekit/tabbar/JVModuleTabbarStyleImpl.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/foundation/NSBundle.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVModuleTabbarStyleImpl);

namespace {

std::string lowered(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A colour only from a non-empty string the hex reader takes.
UIColorPtr colorOf(const Value& value)
{
    if (!value.isString() || value.stringValue().empty())
        return nullptr;
    return jv_colorWithHexString(value);
}

UIImagePtr imageNamedOrNull(const std::optional<std::string>& name)
{
    return name && !name->empty() ? UIImage::imageNamed(*name) : nullptr;
}

UIImagePtr rendered(UIImagePtr image, long tint)
{
    // Three outcomes: an unset tint leaves the image's rendering mode alone, 1 makes it a template
    // that takes the bar's tint, and any other value keeps its own colours.
    if (!image || tint == JVTabItemStyleConfig::kTintNotSet)
        return image;
    return image->imageWithRenderingMode(tint == 1 ? UIImageRenderingMode::AlwaysTemplate : UIImageRenderingMode::AlwaysOriginal);
}

} // namespace

JVModuleTabbarStyleImpl::JVModuleTabbarStyleImpl()
{
    loadConfig();
    // Asking for the tab service has side effects, so it is skipped when there is nothing to push.
    // A normal title colour alone does not count, because it is only handed out on request by the
    // title attributes callback.
    if (!m_tabSeparatorColor && !m_tabBackgroundColor && !m_tabBackgroundImage && !m_titleSelectColor)
        return;
    auto tabs = JVModule::tabService();
    if (!tabs)
        return;
    // Template icons take the bar's tint: without it the selected icon
    // stays the platform's blue beside a title in the brand's colour.
    if (m_titleSelectColor)
        if (auto controller = tabs->tabBarController())
            if (auto bar = controller->tabBar())
                bar->setTintColor(m_titleSelectColor);
    if (m_tabSeparatorColor)
        tabs->setTabSeparatorImage(jv_imageWithColor(m_tabSeparatorColor));
    if (m_tabBackgroundColor)
        tabs->setTabBackgroundColor(m_tabBackgroundColor);
    if (m_tabBackgroundImage)
        tabs->setTabBackgroundImage(m_tabBackgroundImage);
}

std::optional<std::vector<JVModuleServiceInfo>> JVModuleTabbarStyleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVModuleTabBarStyleProtocol, JVModuleTabbarStyleImpl>() };
}

void JVModuleTabbarStyleImpl::loadConfig()
{
    // Only the entries are reset. Colours and the background image are overwritten solely by
    // values that can be read, so a second call keeps earlier ones whose keys are now absent or
    // unusable.
    m_configDic.clear();
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResource(kConfigResourceName, "json") : std::nullopt;
    if (!path)
        return;
    std::ifstream in(*path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = Value::fromJSON(text);
    if (!parsed || !parsed->isDictionary()) {
        JVModuleDebugLog("config_tab_style.json is not a JSON object; the tab bar keeps its own style");
        return;
    }
    const Value& config = *parsed;
    if (auto color = colorOf(config["titleColorSelect"]))
        m_titleSelectColor = color;
    if (auto color = colorOf(config["titleColorNormal"]))
        m_titleNormalColor = color;
    if (auto color = colorOf(config["separatorColor"]))
        m_tabSeparatorColor = color;
    if (auto color = colorOf(config["backgroundColor"]))
        m_tabBackgroundColor = color;
    if (const Value& name = config["backgroundImage"]; name.isString() && !name.stringValue().empty())
        if (auto image = UIImage::imageNamed(name.stringValue()))
            m_tabBackgroundImage = image;
    const Value& tabs = config["customTabs"];
    if (!tabs.isDictionary())
        return;
    // Two keys may resolve to one class, such as "JVSmartHouse" and "house"; the one visited later
    // then replaces the earlier entry whole, without merging. Keys that match no tab class are
    // dropped silently.
    for (const auto& [key, entry] : tabs.dictionaryValue()) {
        std::string cls = moduleTabClassOfKey(Value(key));
        if (cls.empty() || !entry.isDictionary())
            continue;
        m_configDic[cls] = JVTabItemStyleConfig::configWithDictionary(entry);
    }
}

// Turns a key into a keyword and searches the tab bar's classes for it. "JVUserCenterModule"
// becomes "userCenter", then "usercenter", which is found inside the lowered "jvusercentermodule".
// Lowering has to follow the table lookup, since the table's keys are case-sensitive and one of
// its keywords contains a capital.
std::string JVModuleTabbarStyleImpl::moduleTabClassOfKey(const Value& key)
{
    if (!key.isString() || key.stringValue().empty())
        return {};
    static const std::map<std::string, std::string> kKeywords = {
        { "JVSmartHouse", "house" },
        { "JVMallModule", "mall" },
        { "JVSmartSceneModule", "scene" },
        { "JVUserCenterModule", "userCenter" },
    };
    std::string keyword = key.stringValue();
    if (auto it = kKeywords.find(keyword); it != kKeywords.end())
        keyword = it->second;
    keyword = lowered(keyword);
    auto config = JVModule::configService();
    if (!config)
        return {};
    // The order of the tab list decides when several classes contain the keyword, so a very short
    // custom key can land on an earlier tab than intended.
    for (const auto& cls : config->moduleOnTabBar())
        if (lowered(cls).find(keyword) != std::string::npos)
            return cls;
    return {};
}

void JVModuleTabbarStyleImpl::tabBarWillLoadModule_withAttributes(const std::string&,
    std::vector<std::shared_ptr<JVTabItemAttribute>>& items)
{
    // Each item's own module decides, not the module being loaded.
    for (auto& item : items) {
        if (!item)
            continue;
        // Items whose class has no entry keep everything their module gave them.
        auto it = m_configDic.find(item->moduleClass());
        if (it == m_configDic.end())
            continue;
        const auto& entry = *it->second;
        if (entry.itemTitle())
            item->setItemTitle(*entry.itemTitle());
        UIImagePtr normal = imageNamedOrNull(entry.normalImage());
        UIImagePtr selected = imageNamedOrNull(entry.selectImage());
        // A missing or unloadable image falls back to the item's own, and the tint setting still
        // applies to it. An entry holding nothing but a normal tint of 1 therefore turns the
        // module's own icon into a template.
        item->setNormalImage(rendered(normal ? normal : item->normalImage(), entry.enableNormalTint()));
        item->setSelectedImage(rendered(selected ? selected : item->selectedImage(), entry.enableSelectTint()));
    }
}

std::optional<NSTextAttributes> JVModuleTabbarStyleImpl::tabBarItemTitleAttributesForState_withNativeResult(unsigned state,
    const std::optional<NSTextAttributes>& native)
{
    // These are UIKit control states: 4 is selected and 0 is normal. Combined states such as 5
    // match neither, so they get the native attributes back, as does a state whose colour was not
    // configured.
    UIColorPtr color;
    if (state == 4)
        color = m_titleSelectColor;
    else if (state == 0)
        color = m_titleNormalColor;
    if (!color)
        return native;
    // Starting from the native attributes keeps the font and whatever else was set; only the
    // foreground colour changes.
    NSTextAttributes attributes = native.value_or(NSTextAttributes {});
    attributes.foregroundColor = color;
    return attributes;
}
