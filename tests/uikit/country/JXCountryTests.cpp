// JXCountryService and JXSelectCountryViewController: the list from the
// cloud (per language), from the cache and from the shipped files; the
// picker's grouping, index, search, selection and error; a screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudCountryCalls.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/country/JXSelectCountryViewController.h"

namespace {

// Runs the country service and the picker against the test's cloud and a temporary app bundle, so
// a list can come from the cloud, from the cache a fetch leaves behind or from the shipped files.
// fetch() uses the service alone, while openPicker() puts the picker in a window and waits for
// rows or an error. The preferred language and the cache are shared by the whole process, so the
// language is set before either is used and the teardown clears both. Picks are recorded by the
// country's abbreviation.
struct Picked : ATSelectCountryDelegate {
    void didSelectCountry_model(JXSelectCountryViewController&, const JXCountryModel& model) override { picked.push_back(model.countryAbb); }
    std::vector<std::string> picked;
};

// One country as the cloud sends it: c is the calling code, a the abbreviation, n the name, as in
// "355", "AL", "Albania".
Value row(const char* c, const char* a, const char* n)
{
    return Value::dict({ { "c", c }, { "a", a }, { "n", n } });
}

class CountryTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A bundle with the app's three shipped lists and a folder per language.
        for (const char* lproj : { "en.lproj", "zh-Hans.lproj", "zh-Hant.lproj" })
            std::filesystem::create_directories(bundle / lproj);
        for (const char* lang : { "en", "zh-Hans", "zh-Hant" }) {
            const std::string name = std::string("countryList.") + lang + ".json";
            std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle" / name, bundle / name);
        }
        std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle/en.lproj/Localizable.strings",
            bundle / "en.lproj/Localizable.strings");
        // The order matters: the loader is handed whatever the main bundle is at that moment, so
        // the temporary one has to be in place first.
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.path().string()));
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        setLanguage("en");
    }
    void TearDown() override
    {
        // An error alert lives in a window of its own: close it, as the
        // next test starts from a screen without one.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Lets the alerts act on the notification and close before the window and the bundle are
        // taken away.
        NSRunLoop::runUntilIdle();
        window = nullptr;
        for (const char* lang : { "en", "zh-Hans", "zh-Hant" })
            clearCache(lang);
        NSLocale::setPreferredLanguages(std::nullopt);
        NSBundle::setMainBundle(nullptr);
        ApiCloudFixture::TearDown();
    }
    // Also drops what is cached for that language, so the next read comes from the shipped file
    // until a fetch fills the cache. Calling it again in mid-test loses a list fetched for the
    // same language.
    void setLanguage(const std::string& language)
    {
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
        clearCache(language);
    }
    static void clearCache(const std::string& language)
    {
        // Each language has two entries, for "en" the key ending in "/en" and the same with "__v2"
        // added. Both go, so that neither can bring back an old list.
        const std::string key = std::string(JXCountryService::kCacheKey) + "/" + language;
        JVSLKVOperator::removeValueForKeys({ key, key + "__v2" });
    }
    // Gives back the list, or an empty one on failure with the error put in the caller's optional.
    // Both callbacks count in calls, so one of each would be noticed as well as two of a kind.
    std::vector<JXCountryModel> fetch(std::optional<NSError>* error = nullptr)
    {
        auto service = std::make_shared<JXCountryService>();
        std::vector<JXCountryModel> got;
        int calls = 0;
        service->getCountryList([&](const auto& list) { got = list, ++calls; },
            [&](const NSError& e) {
                if (error)
                    *error = e;
                ++calls;
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }));
        // A second callback could still be waiting after the first. Draining the loop brings it
        // out for the count, and does so while the locals the callbacks refer to still exist.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        return got;
    }
    std::shared_ptr<JXSelectCountryViewController> openPicker()
    {
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        auto picker = std::make_shared<JXSelectCountryViewController>();
        picker->setDelegate(delegate);
        window->setRootViewController(UINavigationController::initWithRootViewController(picker));
        window->makeKeyAndVisible();
        // Ends on rows or on an error, so a failing cloud does not use up the whole wait. This
        // relies on no error text being left over from an earlier test.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !picker->allDataList().empty() || !JXProgressUtils::shownErrorText().empty(); }));
        clock->advance(1);
        return picker;
    }

    // A member, so the folder still exists in TearDown(), where the main bundle is detached from
    // it.
    testsupport::TempDir bundle;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Picked> delegate = std::make_shared<Picked>();
};

} // namespace

TEST(JXCountryServiceTest, ShippedListNameByLanguage)
{
    // The script decides and the region is ignored; a language without a list of its own, and even
    // an empty text, gets the English one.
    struct Case {
        const char* language;
        const char* file;
    } cases[] = { { "zh-Hans", "countryList.zh-Hans" }, { "zh-Hans-CN", "countryList.zh-Hans" }, { "zh-Hant-TW", "countryList.zh-Hant" },
        { "en", "countryList.en" }, { "fr", "countryList.en" }, { "", "countryList.en" } };
    for (const auto& c : cases)
        EXPECT_EQ(JXCountryService::shippedListName(c.language), c.file) << c.language;
    // The cloud chooses its list by a mapping of its own, which also takes the underscore form and
    // reads "zh_CN", with no script given, as simplified Chinese.
    EXPECT_EQ(CloudCountryCalls::languageOf("zh-Hant-TW"), "zh-Hant");
    EXPECT_EQ(CloudCountryCalls::languageOf("zh_CN"), "zh-Hans");
    EXPECT_EQ(CloudCountryCalls::languageOf("de"), "en");
}

TEST_F(CountryTest, ShippedListsByLanguageWithoutCache)
{
    struct Case {
        const char* language;
        const char* albania;
    } cases[] = { { "en", "Albania" }, { "zh-Hans", "阿尔巴尼亚" }, { "zh-Hant-TW", "阿爾巴尼亞" } };
    for (const auto& c : cases) {
        // Clears the cache for the language too, so the 180 rows can come only from the shipped
        // file.
        setLanguage(c.language);
        auto list = JXCountryService::getDefaultPhoneCodeList();
        ASSERT_EQ(list.size(), 180u) << c.language;
        auto albania = JXCountryService::getCountryModel("AL");
        ASSERT_TRUE(albania) << c.language;
        EXPECT_EQ(albania->countryName, c.albania) << c.language;
        EXPECT_EQ(albania->countryCode, "355");
        EXPECT_EQ(albania->firstLetter, "A") << c.language; // pinyin of 阿 too
    }
}

TEST_F(CountryTest, CloudListPerLanguageIsCachedForTheClassOperations)
{
    setLanguage("zh-Hans");
    auto chinese = fetch();
    ASSERT_EQ(chinese.size(), 180u);
    EXPECT_EQ(JXCountryService::getCountryCodeModel(chinese, "AL")->countryName, "阿尔巴尼亚");

    setLanguage("en");
    // Replaces the English list only, after the Chinese one has been fetched in full; two rows
    // cannot be mistaken for the shipped 180.
    CloudCountryCalls::setList(*cloud, "en", Value::array({ row("86", "CN", "China"), row("355", "AL", "Albania") }));
    auto english = fetch();
    ASSERT_EQ(english.size(), 2u);
    // The class operations now read the cached two rows, not the shipped 180.
    EXPECT_EQ(JXCountryService::getDefaultPhoneCodeList().size(), 2u);
    // The lookup takes a calling code as well as an abbreviation: "86" finds China here, as "AL"
    // finds Albania elsewhere.
    EXPECT_EQ(JXCountryService::getCountryModel("86")->countryAbb, "CN");
    // First in list order wins when one text is an abbreviation and another's code.
    std::vector<JXCountryModel> tricky = { JXCountryModel::fromJSON(row("1", "XX", "First")), JXCountryModel::fromJSON(row("XX", "YY", "Second")) };
    EXPECT_EQ(JXCountryService::getCountryCodeModel(tricky, "XX")->countryName, "First");
    // Letter case counts in this lookup, unlike in the picker's search.
    EXPECT_FALSE(JXCountryService::getCountryCodeModel(tricky, "xx").has_value());
}

TEST_F(CountryTest, FailureReachesTheCallerOnceAndKeepsTheCache)
{
    CloudCountryCalls::setFailure(*cloud, "SERVICE_BUSY");
    std::optional<NSError> error;
    auto got = fetch(&error);
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(error);
    // The cache was empty when the fetch failed, and the failure put nothing in it, so the shipped
    // 180 rows still answer.
    EXPECT_EQ(JXCountryService::getDefaultPhoneCodeList().size(), 180u);
}

TEST_F(CountryTest, PickerGroupsIndexesSearchesAndPicks)
{
    // Sent out of order on purpose: a small "a" must join the group A, a name starting with a
    // digit forms the group 3, and "Eighty 86" carries another country's code in its name.
    CloudCountryCalls::setList(*cloud, "en", Value::array({ row("1", "ZZ", "avocado Land"), row("2", "AA", "Apple Land"),
        row("86", "CN", "China"), row("3", "DG", "3 Digits"), row("4", "EG", "Eighty 86") }));
    auto picker = openPicker();
    EXPECT_EQ(picker->letterList(), std::vector<std::string>({ "3", "A", "C", "E" }));
    EXPECT_EQ(picker->dataSource().at("A").size(), 2u);
    auto table = picker->tableView();
    EXPECT_EQ(table->numberOfSections(), 4);
    EXPECT_TRUE(picker->sectionIndexTitlesForTableView(*table).has_value());
    // Section 1 is the group A, as the digit group sorts before the letters.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({ 1, 0 }).size.height, 45);
    auto header = picker->tableView_viewForHeaderInSection(*table, 1);
    ASSERT_TRUE(header);
    // The header may hold other views beside its label, so the label is found by type.
    std::shared_ptr<UILabel> letter;
    for (const auto& view : header->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view))
            letter = label;
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->text(), "A");
    ASSERT_TRUE(letter->shadowColor()) << "a light line under the letter lifts it off the grey";
    EXPECT_DOUBLE_EQ(letter->shadowColor()->red(), 250 / 255.0);
    EXPECT_DOUBLE_EQ(letter->shadowColor()->green(), 250 / 255.0);
    EXPECT_DOUBLE_EQ(letter->shadowColor()->blue(), 250 / 255.0);
    EXPECT_DOUBLE_EQ(letter->shadowOffset().width, 0);
    EXPECT_DOUBLE_EQ(letter->shadowOffset().height, 1);

    ASSERT_TRUE(UITestDriver::tapView(*picker->searchBar()->jv_textField()));
    clock->advance(0.5);
    ASSERT_TRUE(UITestDriver::typeText("86"));
    std::vector<std::string> found;
    for (const auto& m : picker->searchResults())
        found.push_back(m.countryAbb);
    // China matches by its code 86, the other by the digits in its name; its own code is 4.
    EXPECT_EQ(found, std::vector<std::string>({ "CN", "EG" }));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(UITestDriver::deleteBackward());
    // Small letters find "CN" by its abbreviation, as "China" does not contain "cn".
    ASSERT_TRUE(UITestDriver::typeText("cn"));
    ASSERT_EQ(picker->searchResults().size(), 1u);
    // Lays out the rows for the new results, so that the cell tapped next exists.
    table->layoutIfNeeded();
    // The row counts in the search results: without a search, the first row of the first section
    // would be "3 Digits" with DG, not CN.
    ASSERT_TRUE(UITestDriver::tapView(*table->cellForRowAtIndexPath({ 0, 0 })));
    EXPECT_EQ(delegate->picked, std::vector<std::string>({ "CN" }));
    // With the search text gone the results are empty and the table shows its four groups again.
    ASSERT_TRUE(UITestDriver::deleteBackward());
    ASSERT_TRUE(UITestDriver::deleteBackward());
    EXPECT_TRUE(picker->searchResults().empty());
    EXPECT_EQ(table->numberOfSections(), 4);
}

TEST_F(CountryTest, PickerWithOneGroupHasNoIndexAndShowsAFailureOnce)
{
    // Both names start with A, so there is one group and an index would have nothing to jump
    // between.
    CloudCountryCalls::setList(*cloud, "en", Value::array({ row("2", "AA", "Apple Land"), row("1", "ZZ", "Avocado") }));
    auto picker = openPicker();
    EXPECT_FALSE(picker->sectionIndexTitlesForTableView(*picker->tableView()).has_value());
    window = nullptr;

    CloudCountryCalls::setFailure(*cloud, "SERVICE_BUSY");
    auto failing = openPicker();
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    // The first picker loaded a list in this same language, yet the failing one has no rows: it
    // does not fall back on the earlier list.
    EXPECT_TRUE(failing->allDataList().empty());
    EXPECT_EQ(failing->tableView()->numberOfSections(), 0);
}

TEST_F(CountryTest, PickerScreenshot)
{
    // No list is set here, so the picture shows the cloud's own English list.
    auto picker = openPicker();
    clock->advance(1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/uikit/country/reference", "country_picker"));
}
