#pragma once
// A template screen's components in top-to-bottom order. Items without a
// view class are never added, so a component the skin does not provide is
// absent from the screen. Edits never fail: they leave the list unchanged.
//
//   auto config = JVTSViewConfig::configInstance();
//   config->addNextConfigItem(NetworkTipsViewCfg());
//
// Thread-safety: main thread.

#include <memory>
#include <string>
#include <vector>

#include "features/home/skeleton/JVTSViewConfigItem.h"

class JVTSViewConfig {
public:
    static std::shared_ptr<JVTSViewConfig> configInstance() { return std::make_shared<JVTSViewConfig>(); }

    void addNextConfigItem(const JVTSViewConfigItem::Self& item);
    void addConfigItem_afterViewByIndentify(const JVTSViewConfigItem::Self& item, const std::string& identifier);
    void removeConfigByViewIndentify(const std::string& identifier);
    void removeAllConfig() { m_cfgs.clear(); }
    JVTSViewConfigItem::Self getConfigItemAtIndex(std::int64_t index) const;
    std::size_t getConfigItemCount() const { return m_cfgs.size(); }
    const std::vector<JVTSViewConfigItem::Self>& cfgs() const { return m_cfgs; }

private:
    std::vector<JVTSViewConfigItem::Self> m_cfgs;
};

// Whatever hands a template screen its configuration.
class JVTSViewConfigProtocol {
public:
    virtual ~JVTSViewConfigProtocol() = default;
    virtual std::shared_ptr<JVTSViewConfig> getViewConfig() = 0;
};
