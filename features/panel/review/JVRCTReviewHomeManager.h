#pragma once
// JVRCTReviewHomeManager and JVRCTReviewSceneManager: the store-review
// app's targets "home" and "scene". Home actions need a signed-in user
// (else "-1" "please login") and read homes, devices and rooms through the
// device kit and the current-home store; "switchDevice" sends a device's
// main switch; the weather actions ask the home object. The scene actions
// list a home's scenes, switch an automation on or off and run a scene
// through the scene kit; they need no sign-in check of their own (the
// kit's calls fail without a session).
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
