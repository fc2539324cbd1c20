#pragma once
// JVSettingsProtocolImpl: the settings service: the automatic version
// check, the app sound switch, the store page and the rating prompt. No
// state of its own.
//
// Thread-safety: main thread.

#include "modulekit/services/JVSettingsProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSettingsProtocolImpl : public NSObject, public JVSettingsProtocol {
    JV_CLASS(JVSettingsProtocolImpl, NSObject)
public:
    void appUpgradeViewCheckVersion() override;
    bool soundEnabled() override;
    void gotoAppStore(std::function<void()> success, std::function<void()> failure) override;
    void gotoAppStore(std::int64_t appId) override;
    void showCommentDialogIfNeed() override;
};
