#include "features/pairing/guide/JVActivatorLeadGate.h"

#include "features/pairing/guide/JVANewerGuideView.h"
#include "features/pairing/service/JVPairingCatalogService.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

void JVActivatorLeadGate::offer(const std::string& screen, std::function<void(bool shown)> done,
    std::shared_ptr<JVPairingCatalogService> service)
{
    auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto finish = [once](bool shown) {
        if (auto block = std::exchange(*once, nullptr))
            block(shown);
    };
    if (!JVPairingCatalogService::useNewInteraction())
        return finish(false);
    if (!service)
        service = std::make_shared<JVPairingCatalogService>();
    service->getNewerLeadInfo(
        [finish, screen, service](const std::vector<JVActivatorLeadModel>& pages) {
            auto window = JV_MainWindow();
            auto top = JV_TopViewController();
            bool onScreen = screen.empty() || (top && top->className() == screen);
            if (pages.empty() || !window || !onScreen)
                return finish(false);
            auto guide = JVANewerGuideView::make(pages);
            // The window holds the card; the card holds its own completion.
            guide->showInView(window, [finish] { finish(true); });
        },
        [finish, service](const NSError&) { finish(false); });
}
