#pragma once
// JVRCTReviewHomeManager and JVRCTReviewSceneManager: the store-review
// app's targets "home" and "scene". Home actions need a signed-in user
// (else "-1" "please login") and read homes, devices and rooms through the
// device kit and the current-home store; "switchDevice" sends a device's
// main switch. The scene actions answer "not available": this app has no
// scene kit yet.
//
//   JVRCTReviewHomeManager().setup();
//   JVRCTReviewSceneManager::setup();
//
// Every action settles its promise exactly once: a value, or a rejection
// with (code, message, error). Actions that only open a screen resolve
// with nothing once the screen is asked for.
//
// Thread rule: handlers start on the review module's queue; device-kit and
// screen work moves to the main queue, where the promise settles.
#include <memory>

class JVRCTReviewHomeManager {
public:
    void setup();
};

class JVRCTReviewSceneManager {
public:
    static void setup();
};
