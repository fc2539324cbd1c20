#include "tests/features/settings/SettingsScreenFixture.h"

JV_REGISTER_CLASS(SettingsRecordingLogin);
