// The settings family's pure rules, as tables: version comparison, the
// feedback key, the store lookup answer, the notice record, the size text,
// the version text and the thread list's short date.
#include <gtest/gtest.h>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"

#include <limits>

#include "features/settings/JVAPPStoreHelper.h"
#include "features/settings/JVAppVersion.h"
#include "features/settings/JVJXAboutViewController.h"
#include "features/settings/JVSettingCache.h"
#include "features/settings/JVSettingRows.h"
#include "features/settings/JVSettingsStyle.h"
#include "features/settings/JVSettingWorkRows.h"
#include "features/settings/feedback/FeedbackGroupViewController.h"
#include "features/settings/feedback/JVFeedbackKey.h"
#include "features/settings/privacy/JVUserNoticeEntity.h"

namespace {

TEST(SettingsRules, VersionsCompareNumberByNumber)
{
    struct Case {
        const char *a, *b;
        int order;
    } cases[] = {
        { "1.10.0", "1.9.3", 1 },
        { "1.9.3", "1.10.0", -1 },
        { "2.1", "2.1.0", 0 },
        { "2.1.0.0", "2.1", 0 },
        { "1.0.0", "1.0.0.1", -1 },
        { "10.0", "9.9.9", 1 },
        { "1.2.3-beta", "1.2.3", 0 },
        { "", "0.0", 0 },
        { "3", "2.99.99", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVAppVersion::compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

// Containment says nothing about order: "21.0" contains "1.0" and is newer, while "1.0.0" is
// contained in "11.0.0" and is older. An empty offer or one without digits is never newer than
// 1.0, so a bad answer does not lead to an update offer.
TEST(SettingsRules, AnOfferCountsOnlyWhenNewerNeverByContainingTheText)
{
    struct Case {
        const char *offered, *own;
        bool newer;
    } cases[] = {
        { "1.0.1", "1.0.0", true },
        { "1.0.0", "1.0.0", false },
        { "0.9.9", "1.0.0", false },
        { "11.0.0", "1.0.0", true },
        // Contains the app's text but is older: a substring test offered it.
        { "1.0.0", "11.0.0", false },
        { "21.0", "1.0", true },
        { "abc", "1.0", false },
        { "", "1.0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVAppVersion::isNewer(c.offered, c.own), c.newer) << c.offered << " over " << c.own;
}

// The id ends at the first colon, so "dev:1:2" gives "dev" and 1. A type that is missing or not a
// number becomes 0, and one too large for 32 bits stops at the maximum instead of wrapping. A key
// without a colon or with nothing before it is refused.
TEST(SettingsRules, FeedbackKeysSplitAtTheColonAndRefuseWithoutOne)
{
    struct Case {
        const char* key;
        bool valid;
        const char* hdId;
        std::int32_t hdType;
    } cases[] = {
        { "abc:8", true, "abc", 8 },
        { "abc:x", true, "abc", 0 },
        { "app:1", true, "app", 1 },
        { "dev:1:2", true, "dev", 1 },
        { "a:-3", true, "a", -3 },
        { "a:", true, "a", 0 },
        { "a:99999999999", true, "a", std::numeric_limits<std::int32_t>::max() },
        { "abc", false, "", 0 },
        { ":8", false, "", 0 },
        { "", false, "", 0 },
    };
    for (const auto& c : cases) {
        auto key = JVFeedbackKey::parse(c.key);
        // An ASSERT, because the fields below may be read only when a key was parsed as expected.
        ASSERT_EQ(key.has_value(), c.valid) << c.key;
        // Refused keys have no parts to compare; the empty id and 0 in their rows are only
        // fillers.
        if (!key)
            continue;
        EXPECT_EQ(key->hdId, c.hdId) << c.key;
        EXPECT_EQ(key->hdType, c.hdType) << c.key;
    }
    EXPECT_EQ(JVFeedbackKey::make("bf01", 8), "bf01:8");
    NSError refusal = JVFeedbackKey::invalidKeyError("nokey");
    EXPECT_EQ(refusal.code(), 1501);
    // The text looked for is a colon in double quotes.
    EXPECT_NE(refusal.localizedDescription().find("\":\""), std::string::npos) << "the message says what a key needs";
}

// Characters beyond the 16-bit range take a surrogate pair: the four-byte sequence counts 2, so
// with "a" and "b" around it the length is 1 + 2 + 1 = 4. Two-byte and three-byte sequences count
// 1 each.
TEST(SettingsRules, TextLengthCountsUtf16Units)
{
    struct Case {
        const char* text;
        // In the mixed case the literal is split before "b", since b is a hex digit and would
        // otherwise be read as part of the escape.
        std::size_t units;
    } cases[] = { { "abc", 3 }, { "\xC3\xA9", 1 }, { "\xE4\xB8\xAD", 1 }, { "\xF0\x9F\x98\x80", 2 }, { "a\xF0\x9F\x98\x80" "b", 4 }, { "", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(JVFeedbackKey::utf16Length(c.text), c.units) << c.text;
}

// The count must be 1 and the list must really hold an entry with a trackId. Numbers written as
// text are accepted. An id must be positive and fit 32 bits: 99999999999 is above 2147483647 and
// gives no id rather than a truncated one. An answer that is not an object, or not JSON at all,
// also gives none.
TEST(SettingsRules, StoreLookupAnswersGiveAnIdOnlyForExactlyOneResult)
{
    struct Case {
        const char* body;
        std::optional<std::int32_t> id;
    } cases[] = {
        { R"({"resultCount":1,"results":[{"trackId":1620260}]})", 1620260 },
        { R"({"resultCount":"1","results":[{"trackId":"77"}]})", 77 },
        { R"({"resultCount":0,"results":[]})", std::nullopt },
        { R"({"resultCount":2,"results":[{"trackId":1},{"trackId":2}]})", std::nullopt },
        { R"({"resultCount":1,"results":[]})", std::nullopt },
        { R"({"resultCount":1,"results":[{"name":"x"}]})", std::nullopt },
        { R"({"resultCount":1,"results":[{"trackId":99999999999}]})", std::nullopt },
        { R"({"resultCount":1,"results":[{"trackId":-4}]})", std::nullopt },
        { R"([1])", std::nullopt },
        { "not json", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVAPPStoreHelper::appIdFromLookupAnswer(c.body), c.id) << c.body;
}

TEST(SettingsRules, NoticeRecordsAndWhichPagesMayShow)
{
    // Null, an array and a plain text are not records; each yields an entity without a notice
    // instead of an error.
    EXPECT_FALSE(JVUserNoticeEntity::fromResult(Value()).hasUserNotice);
    EXPECT_FALSE(JVUserNoticeEntity::fromResult(Value::array({ 1 })).hasUserNotice);
    EXPECT_FALSE(JVUserNoticeEntity::fromResult(Value("text")).hasUserNotice);
    auto notice = JVUserNoticeEntity::fromResult(Value::dict({ { "id", 7 }, { "type", 1 }, { "title", "Privacy" },
        { "content", "https://a.test/n" }, { "buttonText", "OK" } }));
    EXPECT_TRUE(notice.hasUserNotice);
    EXPECT_EQ(notice.noticeId, 7);
    EXPECT_TRUE(notice.mustAgree());
    EXPECT_EQ(notice.title, "Privacy");
    EXPECT_EQ(notice.buttonText, "OK");

    struct Case {
        const char* content;
        bool safe;
    } cases[] = {
        { "https://a.test/n", true },
        { "HTTPS://a.test/n", true },
        { "http://a.test/n", false },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "https://a.test/n x", false },
        { "https://", false },
        { "", false },
    };
    for (const auto& c : cases) {
        // Filled in by hand rather than through fromResult, so the address rule is tested apart
        // from the record's parsing.
        JVUserNoticeEntity entity;
        entity.content = c.content;
        EXPECT_EQ(entity.hasSafeContent(), c.safe) << c.content;
    }
}

TEST(SettingsRules, SizeVersionAndDateTexts)
{
    // Bytes are divided by 1048576 and shown with two decimals: 1572864 / 1048576 = 1.50.
    EXPECT_EQ(JVSettingCache::sizeText(0), "0.00M  ");
    EXPECT_EQ(JVSettingCache::sizeText(1048576), "1.00M  ");
    EXPECT_EQ(JVSettingCache::sizeText(1572864), "1.50M  ");
    EXPECT_EQ(JVJXAboutViewController::versionText("1.2.0", "45"), "1.2.0 (45)");
    // Without a build number the brackets are left out too.
    EXPECT_EQ(JVJXAboutViewController::versionText("1.2.0", ""), "1.2.0");
    // Month and day are taken from a date written with dashes, with or without a time after it.
    // Other forms, such as bare seconds or slashes, give no text instead of a wrong piece.
    EXPECT_EQ(FeedbackGroupViewCell::shortDate("2019-05-07 10:11:12"), std::optional<std::string>("05-07"));
    EXPECT_EQ(FeedbackGroupViewCell::shortDate("2019-05-07"), std::optional<std::string>("05-07"));
    EXPECT_EQ(FeedbackGroupViewCell::shortDate("1700000000"), std::nullopt);
    EXPECT_EQ(FeedbackGroupViewCell::shortDate("2019/05/07 10:11"), std::nullopt);
}

// A feedback type's row points on with the list's arrow picture.
TEST(SettingsRules, AFeedbackTypeRowShowsTheListArrow)
{
    // The app's resources must be in place before the cell is built and the expected picture is
    // loaded, and stay until the comparison is done.
    testsupport::ScopedAppResources resources;
    FeedbackTypeViewCell cell;
    auto shown = cell.arrowView() ? cell.arrowView()->image() : nullptr;
    auto expected = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jx_list_arrow_goto.png");
    ASSERT_TRUE(shown && expected);
    // Compared by encoded bytes, so two separate picture objects with the same content still
    // match.
    EXPECT_EQ(shown->pngData().value_or(Bytes {}), expected->pngData().value_or(Bytes {}));
    EXPECT_EQ(cell.arrowView()->frame().size, CGSizeMake(7, 12));
}

// The settings rows' arrow is the settings bundle's own picture, not the
// plainer one of the same name at the bundle's root.
TEST(SettingsRules, SettingsLinkRowsShowTheSettingsArrow)
{
    testsupport::ScopedAppResources resources;
    auto expected = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow");
    auto plain = UIImage::imageNamed("cell_view_arrow");
    ASSERT_TRUE(expected && plain);
    // The two pictures must differ, or a match below would not tell which of them a row shows.
    ASSERT_NE(expected->pngData().value_or(Bytes {}), plain->pngData().value_or(Bytes {}));
    std::shared_ptr<JVSettingBaseViewCell> cells[] = { std::make_shared<JVAboutCustomViewCell>(),
        std::make_shared<JVSettingCacheViewCell>(), std::make_shared<JVSettingUploadLogViewCell>() };
    for (const auto& cell : cells) {
        // The arrow is read only after this call, since these cells may build their views on
        // demand.
        cell->jv_initViewIfNeeded();
        auto shown = cell->arrowImageView() ? cell->arrowImageView()->image() : nullptr;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->pngData().value_or(Bytes {}), expected->pngData().value_or(Bytes {}));
    }
}

// Row heights: one line gives 60; taller titles grow by their wrapped
// height; a value that does not fit beside its title goes below it.
TEST(SettingsRules, RowHeightsFollowTheirTexts)
{
    testsupport::ScopedAppResources resources;
    const double W = JV_ScreenWidth();
    const std::string longTitle(40, 'x');
    const std::string words = "Push notifications for every device of every home you share with your family";
    using JVSettingsStyle::textSize;
    // The value plays no part in this row's height; a long one still gives 60.
    EXPECT_EQ(JVAboutCustomViewCell::getHeightWithLeftTitle("About", "a long value that is not used at all"), 60);
    EXPECT_EQ(JVAboutCustomViewCell::getHeightWithLeftTitle(words + " " + words, ""),
        std::max(60.0, textSize(words + " " + words, 16, W - 48).height + 16));
    // Makes sure the title is long enough to pass the minimum; otherwise the equality above could
    // hold at 60 without testing the wrapped height.
    EXPECT_GT(JVAboutCustomViewCell::getHeightWithLeftTitle(words + " " + words, ""), 60);
    EXPECT_EQ(JVSettingSwitchViewCell::getHeightWithLeftTitle("Sound", ""), 60);
    // The switch row leaves its title 44 points less than the row above, W - 92 against W - 48, so
    // the same text may wrap sooner.
    EXPECT_EQ(JVSettingSwitchViewCell::getHeightWithLeftTitle(words + " " + words, ""),
        std::max(60.0, textSize(words + " " + words, 16, W - 92).height + 16));

    // Layout 0 puts the value beside the title, layout 1 below it. The second value carries 40
    // extra letters, which makes it too wide to share the line.
    struct Case {
        std::string title, value;
        int layout;
    } cases[] = {
        { "Current version", "1.2.0 (45)", 0 },
        { "Current version", "1.2.0 (" + longTitle + ")", 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JVAboutItemViewCell::layoutFor(c.title, c.value), c.layout) << c.value;
        // Side by side the row keeps the fixed 60. Stacked, both texts wrap at W - 40, the title
        // at size 16 and the value at 14, and 19 points are added to their heights; 60 remains the
        // minimum.
        double expected = c.layout == 0 ? 60
                                        : std::max(60.0, textSize(c.title, 16, W - 40).height + textSize(c.value, 14, W - 40).height + 19);
        EXPECT_DOUBLE_EQ(JVAboutItemViewCell::getHeightWithLeftTitle(c.title, c.value), expected) << c.value;
    }
}

} // namespace
