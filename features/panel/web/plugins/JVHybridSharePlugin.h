#pragma once
// plugin.share.toAll {"title", "link", "desc", "img_url"}: the app's share
// sheet (JVSocialProtocol's, for a web-link JVSocialShareModel; the system's
// UIActivityViewController without one) for a web link. 1202 "" unless the argument
// is an object with "title" and "link" strings. It answers at once and
// goes on: the page's loading cover stays while the picture at "img_url"
// (https or http only, so a page cannot share local files) is fetched,
// then the sheet opens with the title, the description, the link and the
// picture when it decoded; a picture that did not come is left out.
//
// Thread-safety: main thread only; the download answers on the main queue.

#include <memory>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

class JVSocialShareModel;

class JVHybridSharePlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridSharePlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "share"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridSharePlugin();

private:
    void present(const std::shared_ptr<JVSocialShareModel>& model, Value::Array items);
};
