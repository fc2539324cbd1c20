#pragma once
// JVClassicWakeHooks: the wake-up road's hooks for a classic camera page
// (the panel or its SD playback page): wake commands through the page's
// device, connections through the page's own connect, and its camera's
// link state. The hooks hold the page weakly; a page that is gone fails
// the wake command and reads as not connected.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/classic/JVClassicWakeUp.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

template<class Page> JVClassicWakeUp::Hooks JVClassicWakeHooks(const std::shared_ptr<Page>& page)
{
    std::weak_ptr<Page> weak = page;
    JVClassicWakeUp::Hooks hooks;
    hooks.sendWake = [weak](JVClassicWakeUp::Done sent, JVClassicWakeUp::Failed failed) {
        auto self = weak.lock();
        auto device = self ? self->smartDevice() : nullptr;
        if (!device) {
            if (failed)
                failed(NSError("JVClassicPanelErrorDomain", 1, "no device"));
            return;
        }
        device->awakeDeviceWithSuccess(sent ? sent : [] { }, failed ? failed : [](const NSError&) { });
    };
    hooks.connect = [weak](JVClassicWakeUp::Done connected, JVClassicWakeUp::Failed failed) {
        if (auto self = weak.lock())
            self->connect(std::move(connected), std::move(failed));
    };
    hooks.isConnected = [weak] {
        auto self = weak.lock();
        auto camera = self ? self->currentCamera() : nullptr;
        return camera && camera->isConnected();
    };
    hooks.isConnecting = [weak] {
        auto self = weak.lock();
        auto camera = self ? self->currentCamera() : nullptr;
        return camera && camera->isConnecting();
    };
    return hooks;
}
