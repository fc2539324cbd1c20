/*
 * Shares a page's title, text and link, with a picture if one can be loaded. toAll checks the
 * argument, fills both a share model and a plain item list, and shows a loading message. With or
 * without a picture, the path ends in present on the main queue, which removes the message and
 * opens one of two sheets: the model feeds the social service's, the item list the system's.
 */
#include "features/panel/web/plugins/JVHybridSharePlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVSocialShareModel.h"
#include "modulekit/services/JVSocialProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridSharePlugin);

JVHybridSharePlugin::JVHybridSharePlugin()
{
    sync("toAll", [this](const Value& param) {
        // Title and link must be texts but may be empty; an empty one is left out of the item list
        // below.
        if (!param.isDictionary() || !param["title"].isString() || !param["link"].isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        Value::Array items;
        for (const char* key : { "title", "desc", "link" })
            if (param[key].isString() && !param[key].stringValue().empty())
                items.push_back(param[key].stringValue());
        auto model = std::make_shared<JVSocialShareModel>();
        model->setTitle(param["title"].stringValue());
        model->setContent(param["desc"].isString() ? param["desc"].stringValue() : std::string());
        model->setUrl(param["link"].stringValue());
        model->setMediaType(2);
        auto container = hybridContainerVC();
        if (container)
            JVProgressHUD::showDefaultLoadingMessage("", container->view());
        // Held weakly, as the download may outlast the page; if the plugin is gone by then, no
        // sheet opens.
        std::weak_ptr<JVHybridSharePlugin> weak = std::static_pointer_cast<JVHybridSharePlugin>(shared_from_this());
        std::string imageURL = param["img_url"].isString() ? param["img_url"].stringValue() : std::string();
        auto parts = JVHybridURLParts::of(imageURL);
        if (!parts || (parts->scheme != "https" && parts->scheme != "http")) {
            // Queued even without a picture, so that toAll has returned before the sheet is
            // presented on either path.
            DispatchQueue::main()->async([weak, model, items] {
                if (auto self = weak.lock())
                    self->present(model, items);
            });
            return JVP_RetVoid();
        }
        NSURLSession::sharedSession()
            ->dataTaskWithRequest_completionHandler(NSURLRequest::requestWithURL(imageURL),
                [weak, model, items](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
                    const std::optional<NSError>& error) mutable {
                    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                    // Integer division keeps the whole 2xx range: 204 / 100 is 2, 404 / 100 is 4.
                    // A failed load or undecodable bytes give no image, and sharing goes on
                    // without one.
                    auto image = !error && http && http->statusCode() / 100 == 2 ? UIImage::imageWithData(data) : nullptr;
                    if (image) {
                        model->setImage(image);
                        // The model takes the decoded image, the item list the raw bytes. Changing
                        // the captured list is what the lambda needs mutable for.
                        items.push_back(Value(data));
                    }
                    // The session calls its handler off the main thread, while the views may be
                    // touched only on it.
                    DispatchQueue::main()->async([weak, model, items] {
                        if (auto self = weak.lock())
                            self->present(model, items);
                    });
                })
            ->resume();
        // Success means the request was accepted: the page gets this answer before the sheet
        // appears and does not learn whether the user shared.
        return JVP_RetVoid();
    });
}

void JVHybridSharePlugin::present(const std::shared_ptr<JVSocialShareModel>& model, Value::Array items)
{
    auto container = hybridContainerVC();
    // Done before the presenter is checked, so the loading message goes away even when no sheet
    // can be shown.
    if (container)
        JVProgressHUD::hideHUDFor(container->view());
    // Without a container, the topmost view controller presents the sheet instead.
    auto presenter = container ? std::static_pointer_cast<UIViewController>(container) : JV_TopViewController();
    if (!presenter)
        return;
    // The brand's share sheet; a brand without one gets the system's.
    auto social = JVModule::serviceOfProtocol<JVSocialProtocol>();
    auto sheet = social ? social->shareViewControllerWith(model) : nullptr;
    if (!sheet)
        sheet = std::make_shared<UIActivityViewController>(std::move(items));
    presenter->presentViewController(sheet, true);
}
