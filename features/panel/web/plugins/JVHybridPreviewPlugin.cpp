/*
 * Opens pictures or a video above the page. media checks its argument step by step, then gives a
 * video to the plugin's one player view, or an image to the gallery as a list of one. images
 * filters its list, settles the starting index and opens the same gallery. Both answer without
 * waiting for the viewer to be closed.
 */
#include "features/panel/web/plugins/JVHybridPreviewPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridImageGalleryVC.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/JVHybridVideoPlayerView.h"
#include "platform/uikit/controllers/UINavigationController.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridPreviewPlugin);

const std::shared_ptr<JVHybridVideoPlayerView>& JVHybridPreviewPlugin::playerView()
{
    if (!m_playerView)
        m_playerView = std::make_shared<JVHybridVideoPlayerView>();
    return m_playerView;
}

JVHybridPreviewPlugin::JVHybridPreviewPlugin()
{
    sync("media", [this](const Value& param) {
        if (!param.isDictionary())
            return JVP_RetError(JVHybridErrorBadParameter, "param is not a Object.");
        std::string type = param["type"].isString() ? param["type"].stringValue() : std::string();
        if (type != "image" && type != "video")
            return JVP_RetError(JVHybridErrorBadParameter, "param.type is missing or invalid.");
        if (!param["url"].isString())
            return JVP_RetError(JVHybridErrorBadParameter, "param.url is missing.");
        if (type == "video") {
            auto parts = JVHybridURLParts::of(param["url"].stringValue());
            if (!parts || (parts->scheme != "https" && parts->scheme != "http"))
                return JVP_RetError(JVHybridErrorBadParameter, "param.url is invalid.");
            auto container = hybridContainerVC();
            auto nav = container ? container->navigationController() : nullptr;
            // The navigation controller's view is preferred, as it also covers the navigation bar;
            // a container outside any navigation stack offers its own view.
            auto host = nav ? nav->view() : container ? container->view() : nullptr;
            auto& player = playerView();
            // The player is reused, so container and address are set again for each video, before
            // it is shown.
            player->setContainer(container);
            player->setVideoUrl(param["url"].stringValue());
            player->showInView(host);
            return JVP_RetVoid();
        }
        JVHybridImageGalleryVC::presentOnTop({ param["url"].stringValue() }, 0);
        return JVP_RetVoid();
    });
    sync("images", [](const Value& param) {
        if (!param.isDictionary())
            return JVP_RetError(JVHybridErrorBadParameter, "param is not a Object.");
        if (!param["images"].isArray())
            return JVP_RetError(JVHybridErrorBadParameter, "images is not a Array.");
        std::vector<std::string> urls;
        for (const auto& item : param["images"].arrayValue())
            if (item.isString() && !item.stringValue().empty())
                urls.push_back(item.stringValue());
        // Has to come before the index is worked out: size() - 1 on an empty list would wrap round
        // to a huge number.
        if (urls.empty())
            return JVP_RetVoid();
        long long initial = param["initialIndex"].isNumber() ? param["initialIndex"].intValue() : 0;
        std::size_t last = urls.size() - 1;
        // The index counts in the filtered list. With three addresses left, last is 2: 1 stays 1,
        // while 5 and -1 both become 2.
        std::size_t index = initial < 0 || std::size_t(initial) > last ? last : std::size_t(initial);
        JVHybridImageGalleryVC::presentOnTop(std::move(urls), index);
        return JVP_RetVoid();
    });
}
