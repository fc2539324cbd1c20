#pragma once
// A panel's identity (JVPanelInfo: id, version, phase, kind) and the
// cloud's bundle descriptor for it (JVUIPanel), plus the identities the
// cloud gives for a product's alternative panel scenes, kept per product
// and scene in the key-value store.
//
//   JVPanelInfo info = JVPanelInfo::fromSceneAnswer(answer);   // "ui": "abc_1.0.2"
//   JVPanelInfo::cacheForScene(info, productId, 3);
//   auto cached = JVPanelInfo::cachedForScene(productId, 3);    // nullopt when none
//   auto panel = JVUIPanel::fromValue(reply);                   // "s.m.ui.upgrade"
//
// Thread-safety: plain values; the scene cache may be used from any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JVPanelInfo {
    std::string uiId;
    std::string uiVersion;
    std::string uiPhase;
    std::string uiType;

    bool operator==(const JVPanelInfo&) const = default;

    // Empty members are left out.
    Value JSONObj() const;
    static JVPanelInfo fromJSONObj(const Value& json);
    // "ui" as "<uiId>_<uiVersion>" (only when it splits in exactly two),
    // "phase", "type"; members that are not texts are ignored.
    static JVPanelInfo fromSceneAnswer(const Value& answer);

    // jv_panel_scene_ui_<productId>_<scene>
    static std::string sceneKey(const std::string& productId, std::int64_t scene);
    static void cacheForScene(const JVPanelInfo& info, const std::string& productId, std::int64_t scene);
    static std::optional<JVPanelInfo> cachedForScene(const std::string& productId, std::int64_t scene);
};

// The answer of "s.m.ui.upgrade".
struct JVUIPanel {
    std::string uiId;
    std::string version;
    // The archive's address.
    std::string content;
    // Hex digests of the archive; compared without regard to case.
    std::string fileMd5;
    // Present in our cloud's answers; checked when present.
    std::string fileSha256;
    bool isBizPack { false };

    static JVUIPanel fromValue(const Value& json);
};
