#pragma once
// CloudCameraSettingCalls: what the local cloud answers a camera's settings
// pages: the panel configuration of the camera's product
// ("jarvo.m.ipc.ui.config.get" 1.0, the product record's "ipcPanelConfig",
// null when the product has none) and the partner services with their
// capability bits and icon names ("jarvo.m.app.third.party.info" 1.0, the
// "partnerService" documents in id order). docs/protocols.md, section 28.
//
// Rights: a session; the configuration only for a device the account sees.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <string>

#include "platform/foundation/Value.h"

class CloudStore;
class LocalCloud;

class CloudCameraSettingCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // The demo's and tests' set-up: the product's panel configuration.
    static bool putPanelConfig(CloudStore& store, const std::string& productId, const Value& config);
};
