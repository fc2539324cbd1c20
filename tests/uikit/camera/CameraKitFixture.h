#pragma once
// The camera widgets on a 375 × 667 key window at scale 1, on the manual
// clock, with the app's strings and pictures; helpers that let drawings on
// the display layers' queues land and that picture a view.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/camera/display/JVAsyncDisplayLayer.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace camera_kit_test {

inline const char* kReferences = "tests/uikit/camera/reference";

struct CameraKitTest : uikit_core_test::UIKitCoreTest {
    void SetUp() override
    {
        UIKitCoreTest::SetUp();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        window = keyWindow();
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        window->setHidden(true);
        window.reset();
        resources.reset();
        UIKitCoreTest::TearDown();
    }
    // Runs the main queue, then waits for the layers' queues to finish
    // what they were given, then lets their answers land.
    static void landDrawings(std::initializer_list<std::shared_ptr<JVAsyncDisplayLayer>> layers)
    {
        for (int round = 0; round < 3; ++round) {
            NSRunLoop::runUntilIdle();
            for (auto& layer : layers)
                layer->displaysQueue()->sync([] { });
            NSRunLoop::runUntilIdle();
        }
    }
    // A page of the given colour holding the view, pictured.
    UIImagePtr picture(const std::shared_ptr<UIView>& view, UIColorPtr page, CGRect frame)
    {
        auto holder = std::make_shared<UIView>(CGRect::make(0, 0, frame.size.width + 2 * frame.origin.x, frame.size.height + 2 * frame.origin.y));
        holder->setBackgroundColor(std::move(page));
        view->setFrame(frame);
        holder->addSubview(view);
        window->addSubview(holder);
        holder->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
        auto image = ViewRenderer::snapshot(*holder, 1);
        holder->removeFromSuperview();
        return image;
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
};

} // namespace camera_kit_test
