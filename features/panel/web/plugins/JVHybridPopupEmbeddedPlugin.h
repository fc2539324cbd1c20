#pragma once
// The bridge object a popup's own page reaches under "plugin.popup":
// getPopupData (the data its opener gave at create, null when none),
// post (hands any value to the opener's latest show callback) and close
// (closes this popup as the opener's close would). It is never registered
// with the plugin registry: the popup plugin makes one per popup.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridPopupPlugin;

class JVHybridPopupEmbeddedPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridPopupEmbeddedPlugin, JVHybridPlugin)
public:
    JVHybridPopupEmbeddedPlugin(unsigned long popupId, const std::shared_ptr<JVHybridPopupPlugin>& host);

    unsigned long popupId() const { return m_popupId; }
    std::shared_ptr<JVHybridPopupPlugin> hostPlugin() const { return m_host.lock(); }

private:
    unsigned long m_popupId;
    std::weak_ptr<JVHybridPopupPlugin> m_host;
};
