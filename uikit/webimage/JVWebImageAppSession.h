#pragma once
// JVWebImageAppSession: points the shared web-image loader at the SDK's
// HTTPS settings (its trusted authorities and host addresses), so pictures
// the cloud names load under the same trust as its API. The app runs
// install() at launch; screen tests that show cloud pictures run it too.
//
// Thread-safety: install() on the main thread.

class JVWebImageAppSession {
public:
    static void install();
};
