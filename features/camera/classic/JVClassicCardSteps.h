#pragma once
// JVClassicCardSteps: the card steps the classic panel and its SD page
// share: saying what the card is doing before playback (and offering an
// abnormal card's format), and the format itself behind its
// progress ring, after which the card is read again. The steps hold the
// page weakly.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/classic/JVCameraStatusView.h"
#include "features/camera/classic/JVClassicSDCard.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"

template<class Page> void JVClassicFormatCard(const std::shared_ptr<Page>& page)
{
    std::weak_ptr<Page> weak = page;
    JVClassicSDCard::formatWithRing(page->sdCardManager(), page->formatRing(), [weak](bool ok) {
        auto self = weak.lock();
        if (!self)
            return;
        if (ok)
            self->checkSDCardAvailable();
        else
            self->showError(jv_localized("fail"));
    });
}

// The card's status, after the page's status view says what it is doing.
template<class Page> unsigned JVClassicShowCardState(const std::shared_ptr<Page>& page)
{
    auto card = page->sdCardManager();
    unsigned status = card ? card->status() : 0;
    std::string key = JVClassicSDCard::messageKey(status);
    if (!key.empty())
        page->statusView()->stopLoadingWithTitle(jv_localized(key), JVCameraStatusViewStyleMessage);
    if (JVClassicSDCard::offersFormat(status)) {
        std::weak_ptr<Page> weak = page;
        JVClassicSDCard::askToFormat([weak] {
            if (auto self = weak.lock())
                JVClassicFormatCard(self);
        });
    }
    return status;
}
