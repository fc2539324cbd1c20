#pragma once
// A headless key window on the manual clock, and album MP4s recorded from
// camsim's scene: every picture carries its time in the scene's band
// (docs/protocols.md 63.9), which readTimeCode() reads back.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/media/MP4Writer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimVideoEncoder.h"

namespace video_test {

struct WindowTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install(1'700'000'000.0);
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        window = nullptr;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
};

inline constexpr std::uint64_t kFirstFrameMs = 1'767'000'000'000;

// `seconds` of camsim's scene at 10 pictures a second, a key picture every 2 s.
inline bool recordAlbumVideo(const std::filesystem::path& file, int width, int height, int seconds)
{
    CamSimScene scene(width, height, "Porch");
    CamSimVideoEncoder encoder(width, height, 10, 400);
    if (!encoder.isValid())
        return false;
    MP4Writer writer(file.string(), {});
    for (int i = 0; i < seconds * 10; ++i) {
        CamSimSceneState state;
        state.timeMs = kFirstFrameMs + std::uint64_t(i) * 100;
        scene.draw(state);
        auto unit = encoder.encode(scene);
        if (!writer.writeVideo(unit.bytes.data(), unit.bytes.size(), std::int64_t(i) * 100))
            return false;
    }
    return writer.close(std::int64_t(seconds) * 1000).has_value();
}

// Row 1 of the band: 64 cells across, white 1, most significant bit left.
inline std::optional<std::uint64_t> readTimeCode(const UIImagePtr& picture)
{
    if (!picture)
        return std::nullopt;
    int w = picture->pixelWidth(), h = picture->pixelHeight();
    int band = int(h / 24) * 2;
    int y = h - band + band / 4;
    std::uint64_t time = 0;
    for (int cell = 0; cell < 64; ++cell) {
        int x = int((cell + 0.5) * w / 64.0);
        std::uint32_t p = picture->pixelAt(x, y);
        int grey = int(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3;
        time = (time << 1) | (grey > 128 ? 1u : 0u);
    }
    return time;
}

} // namespace video_test
