#pragma once
// JVPushCatchUp: when the main screen of a signed-in user who lets
// notifications show is built, the pushes the cloud still holds as
// unconfirmed are fetched and posted with their time in front of the
// title, unless another user signed in meanwhile. And the push service
// becomes the notification centre's delegate, so a push arriving in the
// foreground is presented its way.
//
// Thread-safety: main thread; the posts run on the notification centre's
// queue.

class JVPushCatchUp {
public:
    static void installPresentationDelegate();
    static void fetchMissedPushes();
};
