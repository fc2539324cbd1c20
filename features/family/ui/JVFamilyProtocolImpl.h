#pragma once
// JVFamilyProtocolImpl: the home module's services (JVFamilyProtocol,
// JVMapKitProtocol): the rename screen and the home location map handed out, and the location
// picker presented for another module. Stateless.
//
// Thread-safety: main thread only.

#include "features/family/ui/JVFamilyProtocol.h"
#include "platform/foundation/NSObject.h"

class JVFamilyProtocolImpl : public NSObject, public JVFamilyProtocol, public JVMapKitProtocol {
    JV_CLASS(JVFamilyProtocolImpl, NSObject)
public:
    std::shared_ptr<UIViewController> getUpdateNameViewControllerWithOriginName(const std::string& originName,
        const std::string& leftPlaceholderText, std::function<void(const std::string& name)> doneActionBlock,
        const std::string& titleForCenterItem, const std::string& titleForRightItem) override;
    std::shared_ptr<UIViewController> getMapViewControllerWithDelegate(std::weak_ptr<JVSelectMapAddressDelegate> delegate,
        bool needSave, std::int64_t homeId) override;
    void gotoMapViewControllerWithDoneActionBlock(DoneBlock done) override;
};
