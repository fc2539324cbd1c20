#pragma once
// JVHybridContainerProtocol: the web container's service. Other modules
// get a container for a page without showing it (they push or present it
// themselves) and refresh the domain rules.
//
//   auto service = JVModule::serviceOfProtocol<JVHybridContainerProtocol>();
//   nav->pushViewController(service->hybridVCWithUrl("https://help.example.com/"), true);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

class UIViewController;

class JVHybridContainerProtocol {
public:
    static constexpr const char* kProtocolName = "JVHybridContainerProtocol";
    virtual ~JVHybridContainerProtocol() = default;

    virtual void updateWhiteList() = 0;
    // A new container for the page, opened by the app.
    virtual std::shared_ptr<UIViewController> hybridVCWithUrl(const std::string& url) = 0;
};
