// The live page's way to the camera's recordings, alarms and album: the
// panel's delegate (the camera module's responder) opens each page.
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"

void JVCameraViewController::addEntryBar()
{
    m_entryBar = std::make_shared<UIView>();
    m_entryBar->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    m_entryBar->layer()->setCornerRadius(4);
    struct Item {
        Entry entry;
        const char* title;
        const char* identifier;
    } items[] = {
        { Entry::Cloud, "ipc_panel_entry_cloud", "jarvo_ipc_entry_cloud" },
        { Entry::Playback, "ipc_panel_entry_playback", "jarvo_ipc_entry_playback" },
        { Entry::Messages, "ipc_panel_entry_messages", "jarvo_ipc_entry_messages" },
        { Entry::Album, "ipc_panel_entry_album", "jarvo_ipc_entry_album" },
    };
    for (const auto& item : items) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(jv_localized(item.title), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        button->setAccessibilityIdentifier(item.identifier);
        std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
        button->addTarget([weak, entry = item.entry](UIControl&) {
            if (auto self = weak.lock())
                self->openEntry(entry);
        }, UIControlEventTouchUpInside);
        m_entryBar->addSubview(button);
    }
    view()->addSubview(m_entryBar);
}

void JVCameraViewController::openEntry(Entry entry)
{
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto device = smartDevice();
    if (!delegate || !device)
        return;
    auto model = device->deviceModel();
    switch (entry) {
    case Entry::Cloud: {
        delegate->deviceGotoCameraCloudStoragePanel(model);
        // The cloud page plays through the camera's own player: the live
        // link goes half a second later, and comes back on return.
        std::weak_ptr<JVCameraPresenter> weak = presenter();
        DispatchQueue::main()->after(0.5, [weak] {
            if (auto p = weak.lock())
                p->disConnect();
        });
        break;
    }
    case Entry::Playback: delegate->deviceGotoCameraNewPlayBackPanel(model); break;
    case Entry::Messages: delegate->deviceGotoCameraMessageCenterPanel(model); break;
    case Entry::Album: delegate->deviceGotoPhotoLibrary(model); break;
    }
}
