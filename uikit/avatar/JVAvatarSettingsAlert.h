#pragma once
// JVAvatarSettingsAlert: what a picture road shows when the user refused
// its permission: the title (camera "jv_set_photo", album
// "jv_set_photoalbum"), "cancel" that closes and "sure" that opens the
// app's page in the system settings.
//
// Thread-safety: main thread only.

namespace JVAvatarSettingsAlert {

void show(const char* titleKey);

} // namespace JVAvatarSettingsAlert
