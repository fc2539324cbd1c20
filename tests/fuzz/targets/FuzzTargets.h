/*
 * Declares the contract between the parsers' targets and the programs that run them. A runner gets
 * a Target from find or targets and calls its run with a byte buffer; the target feeds those bytes
 * to the code under test and states its rules with JV_FUZZ_CHECK. A rule that holds lets the
 * target go on to its return, while a broken one goes through fail and never comes back, so a
 * runner learns of a failure from the process ending and not from a return value.
 */
#pragma once
// The fuzz targets: one entry function per parser of outside input, each
// taking any bytes. The same functions run under libFuzzer (FuzzerMain.cpp,
// one program per target) and replay every corpus file as an ordinary test
// in the sanitizer build (tests/fuzz/FuzzCorpusReplayTest.cpp), so a crash
// once found and added to the corpus stays fixed.
//
//   const jvfuzz::Target* target = jvfuzz::find("value_json");
//   target->run(data, size);
//
// A target that finds a broken rule (not only a crash) reports it with
// JV_FUZZ_CHECK, which aborts: libFuzzer keeps the input, the test fails.
//
// Thread-safety: targets run on the main thread, one input at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace jvfuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// A plain pair that owns nothing: the name is a view, so its characters must outlive the Target,
// as the string literals in the table do.
struct Target {
    // Also the corpus folder's name under tests/fuzz/corpus/.
    std::string_view name;
    // Has the same shape as libFuzzer's own entry point, LLVMFuzzerTestOneInput, so a runner can
    // pass its arguments straight on. The bytes carry no closing zero; a target must go by size.
    Entry run;
};

// A view of the constant table, valid for the life of the program.
std::span<const Target> targets();
// nullptr for an unknown name.
const Target* find(std::string_view name);

// Prints the broken rule and aborts.
[[noreturn]] void fail(const char* rule, const char* file, int line);

int valueJSON(const std::uint8_t* data, std::size_t size);
int valuePlist(const std::uint8_t* data, std::size_t size);
// Input byte 5 takes road 2, as 5 % 3 is 2. Roads 0 and 1 return early when the rest is not JSON;
// road 2 seals any text, so even broken inner text reaches the handler. The reply is handed over
// twice and the two handlers together must have counted one call.
int cloudReply(const std::uint8_t* data, std::size_t size);
int mqttEnvelope(const std::uint8_t* data, std::size_t size);
int lanFrame(const std::uint8_t* data, std::size_t size);
int lanDatagram(const std::uint8_t* data, std::size_t size);
int routeURL(const std::uint8_t* data, std::size_t size);
// Writes the input to a temporary bundle that is the main bundle only until the target returns. A
// JVModuleException passes if its name is kConfigError; any other exception escapes and ends the
// run.
int moduleConfig(const std::uint8_t* data, std::size_t size);
// Shares moduleConfig's bundle folder, so it writes its own module list each time over whatever
// the other target left. The shared config is reset after the bundle is installed and before the
// style is built.
int tabStyle(const std::uint8_t* data, std::size_t size);
// One selector byte, then JSON text. Text that does not parse ends the run before any service is
// called.
int deviceReport(const std::uint8_t* data, std::size_t size);
int lanReport(const std::uint8_t* data, std::size_t size);
int panelArchive(const std::uint8_t* data, std::size_t size);
int wavFile(const std::uint8_t* data, std::size_t size);
int speechWav(const std::uint8_t* data, std::size_t size);
// Tries the same bytes under two keys. After sealing again it compares the opened fields, not the
// sealed bytes, so sealing need not give the same output twice.
int cloudDeviceMessage(const std::uint8_t* data, std::size_t size);
int bleSubpackage(const std::uint8_t* data, std::size_t size);
int bleAdvertisement(const std::uint8_t* data, std::size_t size);
int bleFrame(const std::uint8_t* data, std::size_t size);
int bleAirLink(const std::uint8_t* data, std::size_t size);
int bleSecureFrame(const std::uint8_t* data, std::size_t size);
int bleSecureDevInfo(const std::uint8_t* data, std::size_t size);
int blePlusFrame(const std::uint8_t* data, std::size_t size);
int cameraFocusPoint(const std::uint8_t* data, std::size_t size);
int cameraCruiseWindow(const std::uint8_t* data, std::size_t size);
int cameraPresenterReport(const std::uint8_t* data, std::size_t size);
int bleUpgradeAnswer(const std::uint8_t* data, std::size_t size);
int bleUpdateOtaAnswer(const std::uint8_t* data, std::size_t size);
int sigmeshNetworkPDU(const std::uint8_t* data, std::size_t size);
int sigmeshReassembly(const std::uint8_t* data, std::size_t size);
int sigmeshAccess(const std::uint8_t* data, std::size_t size);
int sigmeshProxy(const std::uint8_t* data, std::size_t size);
int sigmeshProvisioning(const std::uint8_t* data, std::size_t size);
int blemeshNotification(const std::uint8_t* data, std::size_t size);
int blemeshAdvertisement(const std::uint8_t* data, std::size_t size);
int blemeshAuthKey(const std::uint8_t* data, std::size_t size);
int blemeshRawReport(const std::uint8_t* data, std::size_t size);
int blemeshCodec(const std::uint8_t* data, std::size_t size);
int sigmeshAdvertisement(const std::uint8_t* data, std::size_t size);
int sigmeshQuickAnswer(const std::uint8_t* data, std::size_t size);
int sigmeshVendorFrame(const std::uint8_t* data, std::size_t size);
int sigmeshSceneUnpack(const std::uint8_t* data, std::size_t size);
int sigmeshSecureOtaAnswer(const std::uint8_t* data, std::size_t size);
int crashReport(const std::uint8_t* data, std::size_t size);
int apmNotification(const std::uint8_t* data, std::size_t size);
int apmStoredRow(const std::uint8_t* data, std::size_t size);
int stallMarker(const std::uint8_t* data, std::size_t size);
int cameraLinkPacket(const std::uint8_t* data, std::size_t size);
int cameraLinkHandshake(const std::uint8_t* data, std::size_t size);
int cameraLinkControl(const std::uint8_t* data, std::size_t size);
int cameraLinkReassembly(const std::uint8_t* data, std::size_t size);
int camsimWire(const std::uint8_t* data, std::size_t size);
int cameraSealedPicture(const std::uint8_t* data, std::size_t size);
int cameraCloudObject(const std::uint8_t* data, std::size_t size);
int cameraScriptArguments(const std::uint8_t* data, std::size_t size);
int cameraClassicAnswers(const std::uint8_t* data, std::size_t size);
int cameraMessageList(const std::uint8_t* data, std::size_t size);
int cameraSealedAddress(const std::uint8_t* data, std::size_t size);
int cameraCloudTimeline(const std::uint8_t* data, std::size_t size);
int cameraClipReference(const std::uint8_t* data, std::size_t size);
// The capacity and storage rules run on an empty dictionary when the input's top value is not one.
// The figures are rounded text, hence the slack: with 1.00G in total and 0.40G used, a free figure
// of up to 0.62G passes.
int cameraStationAnswers(const std::uint8_t* data, std::size_t size);
// The input's length matters besides its text: whether it is odd or even sets the last field of
// the view that is sampled.
int fisheyeLensTemplate(const std::uint8_t* data, std::size_t size);
int cameraImageDownload(const std::uint8_t* data, std::size_t size);
int cameraConfig(const std::uint8_t* data, std::size_t size);
int cameraAlbumCatalogue(const std::uint8_t* data, std::size_t size);
int cameraSignal302(const std::uint8_t* data, std::size_t size);
int cameraWifiAnswer(const std::uint8_t* data, std::size_t size);
int cameraPanelConfigCache(const std::uint8_t* data, std::size_t size);
int cameraUiConfigAnswer(const std::uint8_t* data, std::size_t size);
int cameraMotionRegion(const std::uint8_t* data, std::size_t size);
int cameraDetectPeriod(const std::uint8_t* data, std::size_t size);
int cameraPresetValue(const std::uint8_t* data, std::size_t size);
// "100|40|60" must give three entries; "100|40" and "1|2|3|" must give none, the latter because
// its last bar opens a fourth, empty part. A count may reach 9223372036854775807, the largest
// signed 64-bit value; one more makes the whole text unreadable.
int cameraSDCapacity(const std::uint8_t* data, std::size_t size);
int cameraDoorbellMessage(const std::uint8_t* data, std::size_t size);
int cameraRouteParams(const std::uint8_t* data, std::size_t size);
int settingsVersionAnswer(const std::uint8_t* data, std::size_t size);
int settingsNotice(const std::uint8_t* data, std::size_t size);
int settingsFeedbackKey(const std::uint8_t* data, std::size_t size);
int settingsStoreLookup(const std::uint8_t* data, std::size_t size);
int ezDecoder(const std::uint8_t* data, std::size_t size);
int apExchange(const std::uint8_t* data, std::size_t size);
int registerString(const std::uint8_t* data, std::size_t size);
int qrPayload(const std::uint8_t* data, std::size_t size);
int diagEchoReply(const std::uint8_t* data, std::size_t size);
int diagDnsAnswer(const std::uint8_t* data, std::size_t size);
int diagTraceError(const std::uint8_t* data, std::size_t size);
int debugUtf8Healing(const std::uint8_t* data, std::size_t size);
int debugOpensslFormat(const std::uint8_t* data, std::size_t size);
int pairingCatalogue(const std::uint8_t* data, std::size_t size);
int pairingGuideAction(const std::uint8_t* data, std::size_t size);
int scanText(const std::uint8_t* data, std::size_t size);
int scanCloudAnswer(const std::uint8_t* data, std::size_t size);
int flipQuery(const std::uint8_t* data, std::size_t size);
int alexaLinkCode(const std::uint8_t* data, std::size_t size);
int serviceItems(const std::uint8_t* data, std::size_t size);
int photoAddress(const std::uint8_t* data, std::size_t size);
int deviceCode(const std::uint8_t* data, std::size_t size);
int scannedPicture(const std::uint8_t* data, std::size_t size);
int h264AnnexB(const std::uint8_t* data, std::size_t size);
int h264Decode(const std::uint8_t* data, std::size_t size);
// Phases holding a NaN are let through the equality check, since NaN never equals itself. The
// sanitized interval stays at 86400 or below, so 86400 divided by it is at least 1 and the ruler's
// length cannot drop to zero.
int zoomPhasePlist(const std::uint8_t* data, std::size_t size);
int sweeperLz4(const std::uint8_t* data, std::size_t size);
int sweeperLaserHex(const std::uint8_t* data, std::size_t size);
int sweeperXml(const std::uint8_t* data, std::size_t size);
int sweeperNotice(const std::uint8_t* data, std::size_t size);
int sweeperConfig(const std::uint8_t* data, std::size_t size);
int sweeperMapData(const std::uint8_t* data, std::size_t size);
int sweeperPathJson(const std::uint8_t* data, std::size_t size);
int sweeperColorText(const std::uint8_t* data, std::size_t size);
int sweeperForbidden(const std::uint8_t* data, std::size_t size);
int sweeperPointCells(const std::uint8_t* data, std::size_t size);
int sweeperVisionCells(const std::uint8_t* data, std::size_t size);
int sweeperAreaRecord(const std::uint8_t* data, std::size_t size);

} // namespace jvfuzz

// The do-while makes the check a single statement, so it can stand as the unbraced body of a for
// or if and take a semicolon. It is active in every build, unlike assert, which NDEBUG removes. As
// fail never returns, the lines after a check may rely on its rule: cloudDeviceMessage checks
// again and then dereferences it. A rule with a comma outside round brackets, as in a template's
// argument list, needs an extra pair around it, or the preprocessor sees two arguments.
#define JV_FUZZ_CHECK(rule) \
    do { \
        if (!(rule)) \
            ::jvfuzz::fail(#rule, __FILE__, __LINE__); \
    } while (false)
