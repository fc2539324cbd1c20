#pragma once
// AppPushService: sets up the desktop's push service stand-in
// (RemotePushStandIn) for the app: its token and inbox under the data
// root's "PushService" folder (JV_PUSH_SPOOL names another spool, as
// `kalvorcloud --push-spool` does), and the notification extension the
// system runs for each push: JV_NOTIFICATION_EXTENSION, else the program
// in the bundle's PlugIns/alertext.appex, else the build tree's
// extension/alertext beside the app's folder. The extension gets the
// app's data root, the appex folder as its bundle and the app's cloud.
//
//   AppPushService::install();                 // in main, before the app runs
//   AppPushService::attach(app);               // at launch: registrar, inbox
//
// Thread-safety: main thread only.

#include <memory>

class UIApplication;

class AppPushService {
public:
    static void install();
    static void attach(const std::shared_ptr<UIApplication>& app);
};
