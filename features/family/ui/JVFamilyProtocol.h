#pragma once
// The home module's services to other modules. JVFamilyProtocol hands out
// the rename screen and the home location map (not shown: the caller
// pushes or presents them);
// JVMapKitProtocol presents the location picker and hands the chosen place
// to a block. Places are WGS-84. Both are served by JVFamilyProtocolImpl.
//
//   if (auto maps = JVModule::serviceOfProtocol<JVMapKitProtocol>())
//       maps->gotoMapViewControllerWithDoneActionBlock([](const std::string& title, double lat, double lon) { ... });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class UIViewController;

// A chosen place: its display name and WGS-84 position.
struct JVMapItem {
    double latitude { 0 };
    double longitude { 0 };
    std::string address;
};

// Told of the place a home location map settled on; a delegate that does
// not override it is not told.
class JVSelectMapAddressDelegate {
public:
    virtual ~JVSelectMapAddressDelegate() = default;
    virtual void didSelectAddress(const JVMapItem& item) { (void)item; }
};

class JVFamilyProtocol {
public:
    static constexpr const char* kProtocolName = "JVFamilyProtocol";
    virtual ~JVFamilyProtocol() = default;

    // The rename screen: the done block gets the name as typed (never
    // blank) and does the saving and closing itself.
    virtual std::shared_ptr<UIViewController> getUpdateNameViewControllerWithOriginName(const std::string& originName,
        const std::string& leftPlaceholderText, std::function<void(const std::string& name)> doneActionBlock,
        const std::string& titleForCenterItem, const std::string& titleForRightItem) = 0;
    // With needSave the map saves the place as the home's before it tells
    // the delegate; without, it only tells the delegate.
    virtual std::shared_ptr<UIViewController> getMapViewControllerWithDelegate(
        std::weak_ptr<JVSelectMapAddressDelegate> delegate, bool needSave, std::int64_t homeId) = 0;
};

class JVMapKitProtocol {
public:
    static constexpr const char* kProtocolName = "JVMapKitProtocol";
    virtual ~JVMapKitProtocol() = default;

    using DoneBlock = std::function<void(const std::string& title, double latitude, double longitude)>;
    // Presents the picker in its own navigation controller; it closes
    // itself after the block.
    virtual void gotoMapViewControllerWithDoneActionBlock(DoneBlock done) = 0;
};
