#pragma once
// JVSmartHouseIndexProtocolImpl: the home module's service; each operation
// forwards to the home screen's own helpers and holds no state.
//
// Thread-safety: main thread only.

#include "features/home/JVSmartHouseIndexProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartHouseIndexProtocolImpl : public NSObject, public JVSmartHouseIndexProtocol {
    JV_CLASS(JVSmartHouseIndexProtocolImpl, NSObject)
public:
    std::shared_ptr<JarvoSmartHome> currentHome() override;
    std::int64_t homeId() override;
    bool homeAdminValidation() override;
    void showErrorDialog() override;
    void showSpeech() override;
    void didSelectRowWithModel_groupModel(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group) override;
    void refreshHousesWithSuccess_failure(std::function<void(long count)> success,
        std::function<void(const NSError&)> failure) override;
    // True only for one home that is still the untouched default home the
    // no-home screen made (invitations count as homes).
    bool onlyOneHome() override;
};
