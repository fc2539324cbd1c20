#include "tests/features/settings/SettingsScreenFixture.h"

#include <typeinfo>

JV_REGISTER_CLASS(SettingsRecordingLogin);

// The domain lookups are registered by name; naming the class here links
// it into the test program, as the app links its module.
[[maybe_unused]] static const std::type_info& settingsLinkDomainQuery = typeid(JVDomainQueryProtocolImpl);
