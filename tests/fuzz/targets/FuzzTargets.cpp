/*
 * Holds the one table that ties each target's name to its entry function, and the two ways to read
 * it: the whole list for a caller that walks every target, or a lookup by name for a caller that
 * wants one. Both hand out views into the same constant table, so nothing is allocated or freed
 * and no set-up call is needed first. The failure path lives here too: a broken JV_FUZZ_CHECK in
 * any target ends in fail, which prints the rule and stops the process.
 */
#include "tests/fuzz/targets/FuzzTargets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace jvfuzz {

namespace {

// The array's length is deduced from its rows, so adding a target takes a declaration in the
// header and a row here, with no count to update. A function that is declared but has no row still
// compiles, yet neither targets() nor find() can reach it. Each row takes its function's address,
// so a program that links this table must link the definition of every target in it. Names must be
// unique: with two equal ones, find returns the first row, while targets() still lists both.
constexpr std::array kTargets {
    Target { "value_json", valueJSON },
    Target { "sweeper_lz4", sweeperLz4 },
    Target { "sweeper_laser_hex", sweeperLaserHex },
    Target { "sweeper_xml", sweeperXml },
    Target { "sweeper_notice", sweeperNotice },
    Target { "sweeper_config", sweeperConfig },
    Target { "sweeper_map_data", sweeperMapData },
    Target { "sweeper_path_json", sweeperPathJson },
    Target { "sweeper_color_text", sweeperColorText },
    Target { "sweeper_forbidden", sweeperForbidden },
    Target { "sweeper_point_cells", sweeperPointCells },
    Target { "sweeper_vision_cells", sweeperVisionCells },
    Target { "sweeper_area_record", sweeperAreaRecord },
    Target { "value_plist", valuePlist },
    Target { "cloud_reply", cloudReply },
    Target { "mqtt_envelope", mqttEnvelope },
    Target { "lan_frame", lanFrame },
    Target { "lan_datagram", lanDatagram },
    Target { "route_url", routeURL },
    Target { "module_config", moduleConfig },
    Target { "tab_style", tabStyle },
    Target { "device_report", deviceReport },
    Target { "lan_report", lanReport },
    Target { "panel_archive", panelArchive },
    Target { "wav_file", wavFile },
    Target { "speech_wav", speechWav },
    Target { "cloud_device_message", cloudDeviceMessage },
    Target { "ble_subpackage", bleSubpackage },
    Target { "ble_advertisement", bleAdvertisement },
    Target { "ble_frame", bleFrame },
    Target { "ble_air_link", bleAirLink },
    Target { "ble_secure_frame", bleSecureFrame },
    Target { "ble_secure_devinfo", bleSecureDevInfo },
    Target { "ble_plus_frame", blePlusFrame },
    Target { "ble_upgrade_answer", bleUpgradeAnswer },
    Target { "ble_update_ota_answer", bleUpdateOtaAnswer },
    Target { "sigmesh_network_pdu", sigmeshNetworkPDU },
    Target { "sigmesh_reassembly", sigmeshReassembly },
    Target { "sigmesh_access", sigmeshAccess },
    Target { "sigmesh_proxy", sigmeshProxy },
    Target { "sigmesh_provisioning", sigmeshProvisioning },
    Target { "blemesh_notification", blemeshNotification },
    Target { "blemesh_advertisement", blemeshAdvertisement },
    Target { "blemesh_authkey", blemeshAuthKey },
    Target { "blemesh_raw_report", blemeshRawReport },
    Target { "blemesh_codec", blemeshCodec },
    Target { "sigmesh_advertisement", sigmeshAdvertisement },
    Target { "sigmesh_quick_answer", sigmeshQuickAnswer },
    Target { "sigmesh_vendor_frame", sigmeshVendorFrame },
    Target { "sigmesh_scene_unpack", sigmeshSceneUnpack },
    Target { "sigmesh_secure_ota_answer", sigmeshSecureOtaAnswer },
    Target { "settings_version_answer", settingsVersionAnswer },
    Target { "settings_notice", settingsNotice },
    Target { "settings_feedback_key", settingsFeedbackKey },
    Target { "settings_store_lookup", settingsStoreLookup },
    Target { "ez_decoder", ezDecoder },
    Target { "ap_exchange", apExchange },
    Target { "register_string", registerString },
    Target { "qr_payload", qrPayload },
    Target { "crash_report", crashReport },
    Target { "apm_notification", apmNotification },
    Target { "apm_stored_row", apmStoredRow },
    Target { "stall_marker", stallMarker },
    Target { "camera_link_packet", cameraLinkPacket },
    Target { "camera_link_handshake", cameraLinkHandshake },
    Target { "camera_link_control", cameraLinkControl },
    Target { "camera_link_reassembly", cameraLinkReassembly },
    Target { "camsim_wire", camsimWire },
    Target { "camera_sealed_picture", cameraSealedPicture },
    Target { "camera_cloud_object", cameraCloudObject },
    Target { "camera_script_arguments", cameraScriptArguments },
    Target { "camera_classic_answers", cameraClassicAnswers },
    Target { "camera_message_list", cameraMessageList },
    Target { "camera_sealed_address", cameraSealedAddress },
    Target { "camera_cloud_timeline", cameraCloudTimeline },
    Target { "camera_clip_reference", cameraClipReference },
    Target { "camera_station_answers", cameraStationAnswers },
    Target { "fisheye_lens_template", fisheyeLensTemplate },
    Target { "camera_image_download", cameraImageDownload },
    Target { "camera_config", cameraConfig },
    Target { "camera_album_catalogue", cameraAlbumCatalogue },
    Target { "camera_signal_302", cameraSignal302 },
    Target { "camera_wifi_answer", cameraWifiAnswer },
    Target { "camera_panel_config_cache", cameraPanelConfigCache },
    Target { "camera_ui_config_answer", cameraUiConfigAnswer },
    Target { "camera_motion_region", cameraMotionRegion },
    Target { "camera_detect_period", cameraDetectPeriod },
    Target { "camera_preset_value", cameraPresetValue },
    Target { "camera_sd_capacity", cameraSDCapacity },
    Target { "camera_focus_point", cameraFocusPoint },
    Target { "camera_cruise_window", cameraCruiseWindow },
    Target { "camera_presenter_report", cameraPresenterReport },
    Target { "camera_doorbell_message", cameraDoorbellMessage },
    Target { "camera_route_params", cameraRouteParams },
    Target { "diag_echo_reply", diagEchoReply },
    Target { "diag_dns_answer", diagDnsAnswer },
    Target { "diag_trace_error", diagTraceError },
    Target { "debug_utf8_healing", debugUtf8Healing },
    Target { "debug_openssl_format", debugOpensslFormat },
    Target { "pairing_catalogue", pairingCatalogue },
    Target { "pairing_guide_action", pairingGuideAction },
    Target { "scan_text", scanText },
    Target { "scan_cloud_answer", scanCloudAnswer },
    Target { "flip_query", flipQuery },
    Target { "alexa_link_code", alexaLinkCode },
    Target { "service_items", serviceItems },
    Target { "photo_address", photoAddress },
    Target { "device_code", deviceCode },
    Target { "scanned_picture", scannedPicture },
    Target { "h264_annexb", h264AnnexB },
    Target { "h264_decode", h264Decode },
    Target { "zoom_phase_plist", zoomPhasePlist },
};

} // namespace

// The span points straight at the table, which lives as long as the program, so callers may keep
// it or pointers to its rows. The order is that of the rows above, not of the header's
// declarations.
std::span<const Target> targets()
{
    return kTargets;
}

// A plain walk from the first row, comparing whole names with case: "value_json" is found, while
// "Value_JSON" and "value" are not. An empty name gives nullptr as well, as no row has one.
const Target* find(std::string_view name)
{
    // The loop variable must stay a reference. With a copy, the address returned below would point
    // at a local that is gone once the function returns.
    for (const Target& target : kTargets)
        if (target.name == name)
            return &target;
    return nullptr;
}

// Called through JV_FUZZ_CHECK, which supplies the rule's source text and the place of the check.
// For the rule calls == 1 the message ends in "calls == 1": it shows the expression, not the
// values that broke it.
void fail(const char* rule, const char* file, int line)
{
    // The message has to go out before the abort, which runs no destructors and no exit handlers.
    // Nothing after this call would be printed.
    std::fprintf(stderr, "fuzz rule broken at %s:%d: %s\n", file, line, rule);
    // Abort rather than an exception: a target that catches exceptions, as moduleConfig does,
    // could otherwise swallow a broken rule and go on.
    std::abort();
}

} // namespace jvfuzz
