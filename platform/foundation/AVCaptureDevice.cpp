/*
 * Keeps one process-wide permission state and one prepared prompt answer, both atomic. A request
 * settles an undetermined state with that answer, then reports the outcome on the main queue.
 */
#include "platform/foundation/AVCaptureDevice.h"

#include <atomic>

#include "platform/foundation/Dispatch.h"

namespace {

std::atomic<AVAuthorizationStatus> g_status { AVAuthorizationStatus::NotDetermined };
std::atomic<bool> g_answer { true };

} // namespace

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(std::string_view mediaType)
{
    (void)mediaType;
    return g_status.load();
}

void AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus status) { g_status = status; }

void AVCaptureDevice::setPromptAnswer(bool granted) { g_answer = granted; }

void AVCaptureDevice::requestAccessForMediaType(std::string_view mediaType, std::function<void(bool)> handler)
{
    (void)mediaType;
    if (g_status.load() == AVAuthorizationStatus::NotDetermined)
        g_status = g_answer.load() ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied;
    bool granted = g_status.load() == AVAuthorizationStatus::Authorized;
    // The outcome is captured here, so a status set before the handler runs does not change what
    // it hears. Restricted and Denied both give false.
    DispatchQueue::main()->async([handler = std::move(handler), granted] {
        if (handler)
            handler(granted);
    });
}
