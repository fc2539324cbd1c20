#pragma once
// JVRNAppleReviewManager: the review app's "system" target: the action
// "schema" opens a route of the app ({url, param}) and answers whether a
// handler took it.
//
// Thread rule: setup on the main queue; the route opens on the main queue.
class JVRNAppleReviewManager {
public:
    static void setup();
};
