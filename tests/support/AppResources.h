#pragma once
// The app's strings and pictures (app/bundle) for as long as the object
// lives, as the running app has them; then the main bundle's strings and
// the picture folders as they were, so tests after it that expect raw keys
// or no pictures see them. Header-only: the program links the libraries.
//
//   std::optional<testsupport::ScopedAppResources> resources;
//   void SetUp() override { resources.emplace(); }
//   void TearDown() override { resources.reset(); }

#include <filesystem>
#include <vector>

#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class ScopedAppResources {
public:
    ScopedAppResources()
    {
        auto app = sourceDir() / "app" / "bundle";
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::bundleWithPath(app.string()), "en");
        UIImage::addResourcePath(app);
    }
    ~ScopedAppResources()
    {
        UIImage::setResourcePaths(m_savedPicturePaths);
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
    }
    ScopedAppResources(const ScopedAppResources&) = delete;
    ScopedAppResources& operator=(const ScopedAppResources&) = delete;

private:
    std::vector<std::filesystem::path> m_savedPicturePaths { UIImage::resourcePaths() };
};

// The app's strings alone, for tests that read a screen's words and keep
// its pictures as they were.
//
//   testsupport::ScopedAppTexts texts;
//   EXPECT_EQ(cell->offlineLabel()->text(), "Offline");
class ScopedAppTexts {
public:
    ScopedAppTexts()
    {
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(
            NSBundle::bundleWithPath((sourceDir() / "app" / "bundle").string()), "en");
    }
    ~ScopedAppTexts() { JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en"); }
    ScopedAppTexts(const ScopedAppTexts&) = delete;
    ScopedAppTexts& operator=(const ScopedAppTexts&) = delete;
};

} // namespace testsupport
