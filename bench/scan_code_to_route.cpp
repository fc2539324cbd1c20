// From a code in the scanner's window to its route opened: the camera
// picture's window taken on the main thread, read by zbar, the text put
// through the dispatch table and the route opened through the route
// service. A code waits at most one frame (AVCaptureSession::kFrameInterval,
// 100 ms) before its picture is taken, so the goal of 300 ms from a code
// in view to its route leaves this path 200 ms; it takes a few ms.

#include <benchmark/benchmark.h>

#include "features/settings/qrcode/JVQRCodeDispatch.h"
#include "features/settings/qrcode/JVQRCodeViewController.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/CIQRCodeGenerator.h"

namespace {

class BenchPairingPage : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(BenchPairingPage, NSObject)
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { "device_net_conn" }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&, const std::string&,
        const Value& params) override
    {
        opened += params["token"].isString();
        return true;
    }
    int opened { 0 };
};

// A 375 × 603 camera picture with the code in the middle, 4 px a module.
UIImagePtr cameraPicture(const std::string& text)
{
    CIQRCodeGenerator filter;
    filter.setDefaults();
    filter.setInputMessage(Bytes(text.begin(), text.end()));
    auto modules = filter.outputImage();
    double side = modules->size().width * 4;
    auto context = CGContext::bitmap(CGSize { 375, 603 }, 1, true);
    context->setFillColor(UIColor::whiteColor());
    context->fillRect(CGRect { 0, 0, 375, 603 });
    context->setInterpolationQuality(false);
    context->drawImage(CGRect { (375 - side) / 2, (603 - side) / 2, side, side }, *modules);
    return CGContext::imageByFinishing(std::move(context));
}

void BM_ScanCodeInViewToRouteOpened(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto picture = cameraPicture("jarvoSmart--device_net_conn?token=tk-0001&region=EU");
    auto routes = JVModuleRouteManager::oneInstance();
    auto page = std::make_shared<BenchPairingPage>();
    routes->registRoute("device_net_conn", page);
    CGRect area = AVCaptureMetadataOutput::pictureAreaOfRect(JVQRCodeViewController::rectOfInterest(375, 603));
    const std::vector<std::string> types = { std::string(AVMetadataObjectTypeQRCode), std::string(AVMetadataObjectTypeEAN13Code),
        std::string(AVMetadataObjectTypeEAN8Code), std::string(AVMetadataObjectTypeCode128Code) };
    const std::vector<std::string> allowed = { "device_net_conn" };
    for (auto _ : state) {
        auto codes = AVCodeReader::read(AVCodeReader::greyPicture(*picture, area), types);
        if (codes.empty() || !codes[0].stringValue) {
            state.SkipWithError("the code was not read");
            break;
        }
        auto action = JVQRCodeDispatch::decide(*codes[0].stringValue, allowed, "https://www.kalvor.com");
        routes->openRoute("jarvoSmart://" + action.route, action.params, JVRouteOrigin::External);
    }
    state.counters["routes_opened"] = page->opened;
    state.counters["frame_wait_ms_max"] = AVCaptureSession::kFrameInterval * 1000;
    routes->unregistRoute("device_net_conn");
}
BENCHMARK(BM_ScanCodeInViewToRouteOpened)->Unit(benchmark::kMillisecond);

} // namespace

JV_REGISTER_CLASS(BenchPairingPage);
