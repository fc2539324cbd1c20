// Pictures at an address: the placeholder shows at once, the loader's
// picture replaces it only while the view still wants that address and
// lives, and without a loader nothing is asked.
#include <gtest/gtest.h>

#include "features/home/skin/JVSHWebImage.h"
#include "tests/features/home/skin/SkinViewFixture.h"

namespace {

using WebImageTest = SkinViewFixture;

TEST_F(WebImageTest, TheLoadersPictureReplacesThePlaceholderOnlyForTheAddressStillWanted)
{
    auto placeholder = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_house_yue");
    auto picture = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_house_sun");
    auto view = std::make_shared<UIImageView>();

    // No loader has been set by the test yet, so this goes through the platform's own.
    jvsh_setImageWithURL(view, "", placeholder);
    EXPECT_EQ(view->image(), placeholder) << "the platform's loader: no address keeps the placeholder";
    EXPECT_EQ(jvsh_imageURL(*view), "");

    std::vector<std::pair<std::string, JVSHWebImageDone>> asked;
    jvsh_setWebImageLoader([&](const std::string& url, JVSHWebImageDone done) { asked.emplace_back(url, std::move(done)); });
    int completed = 0;
    // Both requests are for the same view, so the second makes the first out of date: from here on
    // the view wants two.png. Both count completions in the same counter.
    jvsh_setImageWithURL(view, "https://a.example/one.png", placeholder, [&](UIImagePtr) { completed++; });
    jvsh_setImageWithURL(view, "https://a.example/two.png", nullptr, [&](UIImagePtr) { completed++; });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(view->image()) << "the second address had no placeholder";

    struct Delivery {
        const char* name;
        std::size_t request;
        bool withPicture;
        bool shown;
    };
    const Delivery deliveries[] = {
        { "an earlier address", 0, true, false },
        { "nothing could be had", 1, false, false },
        { "the address the view wants", 1, true, true },
    };
    for (const auto& d : deliveries) {
        // The image is cleared before each delivery, so a picture seen afterwards can only come
        // from that one. The failed answer for request 1 precedes its good one, which shows that a
        // failure does not count as completion.
        view->setImage(nullptr);
        asked[d.request].second(d.withPicture ? picture : nullptr);
        EXPECT_EQ(view->image() == picture, d.shown) << d.name;
    }
    EXPECT_EQ(completed, 1) << "only the delivered picture completes";

    jvsh_setImageWithURL(view, "", placeholder);
    EXPECT_EQ(asked.size(), 2u) << "an empty address asks nothing";
    EXPECT_EQ(view->image(), placeholder);

    jvsh_setImageWithURL(view, "https://a.example/three.png", nullptr);
    // Copies the callback and then gives up the test's reference to the view, so the answer comes
    // after its owner has let go.
    auto late = asked.back().second;
    view.reset();
    late(picture);
    SUCCEED() << "a picture for a view that is gone is dropped";
}

} // namespace
