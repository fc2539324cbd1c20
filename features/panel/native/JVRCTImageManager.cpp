// JVRCTImageManager: the "Image" component of script panels (source,
// resizeMode, onLoad, onError), network pictures through the panel image
// disk cache.
#include "features/panel/native/JVRCTNetworkImageView.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTImageManager : public ScriptViewManager {
    JV_CLASS(JVRCTImageManager, ScriptViewManager)
public:
    JVRCTImageManager()
    {
        auto image = [](UIView& v) -> JVRCTNetworkImageView& { return static_cast<JVRCTNetworkImageView&>(v); };
        exportProperty("source", "id", [image](UIView& v, const Value& x) { image(v).setSource(x); });
        exportProperty("resizeMode", "NSString", [image](UIView& v, const Value& x) { image(v).setResizeMode(x.stringValue()); });
        exportEvent("onLoad");
        exportEvent("onError");
    }
    std::string componentName() const override { return "Image"; }
    std::shared_ptr<UIView> view() override
    {
        auto view = UIView::make<JVRCTNetworkImageView>();
        view->setResizeMode("cover");
        std::weak_ptr<JVRCTNetworkImageView> weak = view;
        view->onLoaded = [weak](const std::string& address) {
            if (auto v = weak.lock())
                sendEvent(*v, "onLoad", Value::dict({ { "uri", address } }));
        };
        view->onFailed = [weak](const std::string& address, const NSError& error) {
            if (auto v = weak.lock())
                sendEvent(*v, "onError", Value::dict({ { "uri", address }, { "error", error.message() } }));
        };
        return view;
    }
};

namespace {
// Scripts write h("Image", ...), the runtime's own name for pictures, not
// the class name the registration macro would give.
const bool imageManagerRegistered = (ScriptViewManagerRegistry::registerManager(
                                         "ImageManager", [] { return std::make_shared<JVRCTImageManager>(); }),
    true);
} // namespace
