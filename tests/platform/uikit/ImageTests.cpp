#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/MemoryHolders.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/support/GifWriter.h"
#include "tests/support/TestSupport.h"

namespace {

UIImagePtr quadrants(double scale = 1)
{
    // Red, green / blue, clear: each quadrant 2 × 2 points.
    auto ctx = CGContext::bitmap({ 4, 4 }, scale);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRectMake(0, 0, 2, 2));
    ctx->setFillColor(UIColor::greenColor());
    ctx->fillRect(CGRectMake(2, 0, 2, 2));
    ctx->setFillColor(UIColor::blueColor());
    ctx->fillRect(CGRectMake(0, 2, 2, 2));
    return ctx->makeImage();
}

void write(const std::filesystem::path& p, const Bytes& b)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

} // namespace

TEST(UIImage, PngAndJpegRoundTrip)
{
    auto image = quadrants(2);
    EXPECT_EQ(image->size(), (CGSize { 4, 4 }));
    EXPECT_EQ(image->pixelWidth(), 8);
    EXPECT_EQ(image->pixelAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(image->pixelAt(7, 7), 0u);

    auto png = image->pngData();
    ASSERT_TRUE(png);
    auto back = UIImage::imageWithData(*png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (CGSize { 4, 4 }));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(back->pixelAt(x, y), image->pixelAt(x, y)) << x << "," << y;

    auto jpeg = image->jpegData(0.95);
    ASSERT_TRUE(jpeg);
    auto decoded = UIImage::imageWithData(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 8);
    std::uint32_t blue = decoded->pixelAt(1, 6);
    EXPECT_GT(int(blue & 0xFF), 200) << "lossy but still blue";
    std::uint32_t clear = decoded->pixelAt(7, 7);
    EXPECT_GT(int((clear >> 8) & 0xFF), 200) << "transparency flattens onto white";
}

TEST(UIImage, MalformedDataFailsCleanly)
{
    struct Case {
        const char* name;
        Bytes data;
        long code;
    } cases[] = {
        { "empty", {}, 1 },
        { "text", bytesFromString("not an image"), 1 },
        { "truncated png", Bytes { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13 }, 2 },
        { "truncated jpeg", Bytes { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F' }, 3 },
    };
    for (const auto& c : cases) {
        auto r = UIImage::decode(c.data);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().code(), c.code) << c.name;
    }
}

TEST(UIImage, NamedImagesPickTheirScaleAndStayInTheirFolder)
{
    testsupport::TempDir dir;
    auto png = quadrants(1)->pngData();
    write(dir / "JVLoginModule.bundle/login/jv_signup_qq@2x.png", *png);
    write(dir / "icons/plain.png", *png);
    write(dir.path().parent_path() / "outside.png", *png);
    UIImage::setResourcePaths({ dir.path() });

    auto qq = UIImage::imageNamed("JVLoginModule.bundle/login/jv_signup_qq");
    ASSERT_TRUE(qq);
    EXPECT_EQ(qq->scale(), 2);
    EXPECT_EQ(qq->size(), (CGSize { 2, 2 }));
    auto plain = UIImage::imageNamed("icons/plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    // A GIF named with its extension is its first frame, still.
    gifwriter::Gif gif;
    gif.width = 3;
    gif.height = 2;
    gif.palette = { 0xFF0000, 0x00FF00 };
    gif.frames = { gifwriter::filled(3, 2, 1), gifwriter::filled(3, 2, 0) };
    write(dir / "icons/loading.gif", gifwriter::encode(gif));
    auto still = UIImage::imageNamed("icons/loading.gif");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->size(), (CGSize { 3, 2 }));
    EXPECT_EQ(still->pixelAt(1, 1), 0xFF00FF00u);
    EXPECT_FALSE(UIImage::imageNamed("missing"));
    EXPECT_FALSE(UIImage::imageNamed("../outside")) << "names never leave the resource folder";
    EXPECT_FALSE(UIImage::imageNamed((dir.path().parent_path() / "outside").string()));
    std::filesystem::remove(dir.path().parent_path() / "outside.png");
    UIImage::setResourcePaths({});
}

TEST(UIImage, ANamedPictureInUseIsHandedOutAgainUntilItsFileOrFoldersChange)
{
    testsupport::TempDir dir;
    auto small = quadrants(1)->pngData();
    write(dir / "icons/lamp.png", *small);
    UIImage::setResourcePaths({ dir.path() });

    auto first = UIImage::imageNamed("icons/lamp");
    ASSERT_TRUE(first);
    EXPECT_EQ(UIImage::imageNamed("icons/lamp"), first) << "the same picture while it is held";

    // A new file under the name is read again.
    auto bigger = UIImage::imageWithColor(UIColor::redColor(), { 8, 8 })->pngData();
    write(dir / "icons/lamp.png", *bigger);
    auto second = UIImage::imageNamed("icons/lamp");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->size(), (CGSize { 8, 8 }));

    // Other folders are searched afresh, even for a name still held.
    testsupport::TempDir other;
    write(other / "icons/lamp@2x.png", *small);
    UIImage::setResourcePaths({ other.path(), dir.path() });
    auto third = UIImage::imageNamed("icons/lamp");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->scale(), 2);

    // Nothing is kept once no one holds the picture.
    std::weak_ptr<UIImage> gone = third;
    first.reset();
    second.reset();
    third.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(UIImage::imageNamed("icons/lamp"));
    UIImage::setResourcePaths({});
}

TEST(UIImage, TintResizeAndColourImages)
{
    auto image = quadrants();
    auto tinted = image->imageWithTintColor(UIColor::colorWithHex(0x2374CC));
    EXPECT_EQ(tinted->pixelAt(0, 0), 0xFF2374CCu);
    EXPECT_EQ(tinted->pixelAt(3, 3), 0u) << "clear stays clear";
    auto big = image->imageByResizingToSize({ 8, 8 });
    EXPECT_EQ(big->size(), (CGSize { 8, 8 }));
    EXPECT_EQ(big->pixelAt(1, 1), 0xFFFF0000u);
    EXPECT_FALSE(image->imageByResizingToSize({ 0, 8 }));
    auto fill = UIImage::imageWithColor(UIColor::colorWithHex(0x123456, 0.5), { 3, 2 });
    EXPECT_EQ(fill->pixelWidth(), 3);
    EXPECT_NEAR(int(fill->pixelAt(1, 1) >> 24), 128, 1);
}

TEST(UIImageView, ContentModesPlaceTheImage)
{
    CGSize wide { 100, 50 };
    CGRect target = CGRectMake(0, 0, 50, 50);
    struct Case {
        UIViewContentMode mode;
        CGRect expected;
    } cases[] = {
        { UIViewContentMode::ScaleToFill, CGRectMake(0, 0, 50, 50) },
        { UIViewContentMode::ScaleAspectFit, CGRectMake(0, 12.5, 50, 25) },
        { UIViewContentMode::ScaleAspectFill, CGRectMake(-25, 0, 100, 50) },
        { UIViewContentMode::Center, CGRectMake(-25, 0, 100, 50) },
        { UIViewContentMode::TopLeft, CGRectMake(0, 0, 100, 50) },
        { UIViewContentMode::BottomRight, CGRectMake(-50, 0, 100, 50) },
        { UIViewContentMode::Left, CGRectMake(0, 0, 100, 50) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIImageView::rectForContentMode(c.mode, wide, target), c.expected) << int(c.mode);

    auto view = std::make_shared<UIImageView>(quadrants());
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(view->intrinsicContentSize(), (CGSize { 4, 4 }));
}

TEST(UIBezierPath, ShapesContainTheirInsides)
{
    auto round = UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, 100, 40), 20);
    EXPECT_TRUE(round->containsPoint({ 50, 20 }));
    EXPECT_FALSE(round->containsPoint({ 2, 2 })) << "the corner is cut";
    auto oval = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, 10, 10));
    CGRect b = oval->bounds();
    EXPECT_NEAR(b.size.width, 10, 1e-6);
    auto onlyTopLeft = UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, 40, 40), UIRectCornerTopLeft, { 10, 10 });
    EXPECT_FALSE(onlyTopLeft->containsPoint({ 1, 1 }));
    EXPECT_TRUE(onlyTopLeft->containsPoint({ 39, 39 }));
}

TEST(UIImage, PicturesCountTheirPixelsOnceWhileAnyHoldsThem)
{
    auto pictures = [] { return MemoryHolders::measure()["pictures"]; };
    auto before = pictures();
    auto image = UIImage::imageWithPixels(100, 50, std::vector<std::uint32_t>(100 * 50, 0xff336699u));
    ASSERT_TRUE(image);
    auto held = pictures();
    EXPECT_EQ(held.items, before.items + 1);
    EXPECT_EQ(held.bytes, before.bytes + 100 * 4 * 50);

    // A picture of another rendering mode shares the pixels; they are not counted twice.
    auto copy = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    ASSERT_TRUE(copy);
    EXPECT_EQ(pictures().bytes, held.bytes);
    image.reset();
    EXPECT_EQ(pictures().bytes, held.bytes) << "the copy still holds them";
    copy.reset();
    EXPECT_EQ(pictures().bytes, before.bytes);
    EXPECT_EQ(pictures().items, before.items);
}

// A black and white checker of 2 × 2 pixels enlarged 4 ×: smoothing greys
// the edges between squares; without it, every pixel stays black or white,
// as a code reader must see a drawn code.
TEST(CGContext, InterpolationQualityDecidesWhetherAnEnlargedPictureIsSmoothed)
{
    auto checker = CGContext::bitmap({ 2, 2 }, 1, true);
    checker->setFillColor(UIColor::whiteColor());
    checker->fillRect(CGRectMake(0, 0, 2, 2));
    checker->setFillColor(UIColor::blackColor());
    checker->fillRect(CGRectMake(0, 0, 1, 1));
    checker->fillRect(CGRectMake(1, 1, 1, 1));
    auto picture = CGContext::imageByFinishing(std::move(checker));
    ASSERT_TRUE(picture);

    struct Case {
        const char* name;
        bool smooth;
        bool nearest;
        bool greys;
    };
    const Case cases[] = {
        { "smooth by default", true, false, true },
        { "interpolation off", false, false, false },
        { "nearest asked for", true, true, false },
        { "both", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ctx = CGContext::bitmap({ 10, 10 }, 1, true);
        ctx->setFillColor(UIColor::whiteColor());
        ctx->fillRect(CGRectMake(0, 0, 10, 10));
        ctx->setInterpolationQuality(c.smooth);
        ctx->drawImage(CGRectMake(1, 1, 8, 8), *picture, c.nearest);
        auto drawn = CGContext::imageByFinishing(std::move(ctx));
        int greys = 0, blacks = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                std::uint32_t red = (drawn->pixelAt(x, y) >> 16) & 0xFF;
                greys += red > 8 && red < 247;
                blacks += red <= 8;
            }
        EXPECT_EQ(greys > 0, c.greys) << greys << " grey pixels";
        // The black squares are drawn either way.
        EXPECT_GT(blacks, 0);
    }
}
