#pragma once
// The text lookup behind every user-visible string (jv_localized).
//
// A key is looked up in `bundle` (the language directory that best matches
// the user's languages), then in `defaultBundle` (the default language's
// directory, "en"), and comes back as itself when no table has it. A
// delegate may answer first or replace the result.
//
//   label->setText(jv_localized("login_title"));
//   JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
//
// Thread-safety: lookups and registration are safe from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/localization/JVLanguageLoaderDelegate.h"

class NSBundle;

class JVLanguageLoader {
public:
    // Created on first use with the main bundle and the default language "en".
    static JVLanguageLoader& sharedInstance();

    JVLanguageLoader() = default;

    std::shared_ptr<JVLanguageLoaderDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<JVLanguageLoaderDelegate>& delegate);
    std::shared_ptr<NSBundle> bundle() const;
    std::shared_ptr<NSBundle> defaultBundle() const;

    // Replaces `bundle`; `defaultBundle` stays.
    void registerLocalizedBundle(std::shared_ptr<NSBundle> bundle);
    // Replaces `bundle`, and `defaultBundle` with the bundle's directory for
    // the language ("en" when empty), or none when it has no such directory.
    void registerLocalizedBundle_defaultLangugae(std::shared_ptr<NSBundle> bundle, std::string_view defaultLanguage);

    std::string localizedString(std::string_view key) const;
    bool isExistLocalized(std::string_view key) const;

private:
    mutable std::mutex m_lock;
    std::weak_ptr<JVLanguageLoaderDelegate> m_delegate;
    std::shared_ptr<NSBundle> m_bundle;
    std::shared_ptr<NSBundle> m_defaultBundle;
};
