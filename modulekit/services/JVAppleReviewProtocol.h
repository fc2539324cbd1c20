#pragma once
// JVAppleReviewProtocol: the store-review service, registered only for a
// brand with a review template.

#include <memory>

class UIViewController;

class JVAppleReviewProtocol {
public:
    static constexpr const char* kProtocolName = "JVAppleReviewProtocol";
    virtual ~JVAppleReviewProtocol() = default;

    virtual bool inAppleReviewMode() = 0;
    // The review panel screen, made once.
    virtual std::shared_ptr<UIViewController> singlePanelViewController() = 0;
};
