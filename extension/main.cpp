// alertext: the notification extension, run as a program that is handed a
// push payload (a file argument, or standard input) and prints the content
// to show. It plays both sides of the platform: it gives the push to
// NotificationService and, as the system would, puts the content handed
// back into the notification centre shared with the app.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "extension/AlertextOptions.h"
#include "extension/NotificationService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/ProcessEnvironment.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Value.h"
#include "sdk/base/entry/JVCloudEndpoint.h"

namespace {

const char* kUsage =
    "usage: alertext [--data-root DIR] [--bundle DIR] [--cloud FILE] [--request-id ID] [--expire SECONDS] [--] [PAYLOAD.json]\n"
    "\n"
    "Reads a push payload (JSON) from the file or from standard input, confirms\n"
    "it to the cloud, posts the pushes the signed-in user missed, and prints the\n"
    "notification content to show, as JSON; that content is also added to the\n"
    "notification list the app shares (under ID, else the push's record id).\n"
    "The program ends when its flow has ended, or after SECONDS (default 30),\n"
    "the platform's time limit.\n"
    "Exit status: 0 shown, 64 for a command line it refuses, 65 when the payload\n"
    "is not a JSON object.\n";

std::string readAll(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

UNNotificationRequest requestOf(const Value& payload, std::string identifier)
{
    // The alert may be a text or a dictionary with title and body.
    const Value& alert = payload["aps"]["alert"];
    UNNotificationRequest request;
    request.content.title = alert["title"].stringValue();
    request.content.body = alert.isDictionary() ? alert["body"].stringValue() : alert.stringValue();
    request.content.sound = payload["aps"]["sound"].stringValue();
    request.content.userInfo = payload;
    if (identifier.empty())
        identifier = payload["pushRecordId"].stringValue();
    if (identifier.empty())
        identifier = "push-" + std::to_string(static_cast<long long>(NSDate::now().timeIntervalSince1970() * 1000.0));
    request.identifier = identifier;
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    auto options = AlertextOptions::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "alertext: %s\n%s", options.error().c_str(), kUsage);
        return 64;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const std::string& payloadPath = options->payloadPath;
    const std::string& requestId = options->requestId;
    double expireSeconds = options->expireSeconds;
    // Only what was parsed: a value never becomes an option for a later reader.
    ProcessInfo::processInfo()->setArguments(options->programArguments());
    // Before the first thread, as the app does.
    if (auto set = ProcessEnvironment::applyDefaults(); !set)
        std::fprintf(stderr, "alertext: %s\n", set.error().message().c_str());
    NSRunLoop::adoptCurrentThreadAsMain();

    std::string text;
    if (payloadPath.empty()) {
        text = readAll(std::cin);
    } else {
        std::ifstream in(payloadPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "alertext: cannot read %s\n", payloadPath.c_str());
            return 66;
        }
        text = readAll(in);
    }
    auto payload = Value::fromJSON(text);
    if (!payload || !payload->isDictionary()) {
        std::fprintf(stderr, "alertext: the payload is not a JSON object%s%s\n", payload ? "" : ": ",
            payload ? "" : payload.error().message().c_str());
        return 65;
    }
    if (auto endpoint = JVCloudEndpoint::fromLaunch()) {
        if (!*endpoint) {
            std::fprintf(stderr, "alertext: --cloud: %s\n", endpoint->error().localizedDescription().c_str());
            return 2;
        }
        (*endpoint)->apply();
    }

    UNNotificationRequest request = requestOf(*payload, requestId);
    auto shownDelivered = std::make_shared<std::atomic<bool>>(false);
    auto service = NotificationService::make();
    service->didReceiveNotificationRequest(request, [request, shownDelivered](const UNNotificationContent& content) {
        std::printf("%s\n", Value::dict({ { "title", content.title }, { "body", content.body } }).toJSON().c_str());
        std::fflush(stdout);
        UNNotificationRequest shown { request.identifier, content };
        UNUserNotificationCenter::currentNotificationCenter()->addNotificationRequest(shown,
            [shownDelivered](const std::optional<NSError>&) { *shownDelivered = true; });
    });
    DispatchQueue::main()->after(expireSeconds, [service] {
        service->serviceExtensionTimeWillExpire();
        NSRunLoop::stop();
    });
    auto watch = NSTimer::scheduledTimer(0.02, true, [service, shownDelivered] {
        if (service->flowEnded() && *shownDelivered)
            NSRunLoop::stop();
    });
    NSRunLoop::run();
    watch->invalidate();
    // After an expiry the shown content may still be on its way to the list.
    NSRunLoop::runUntil([&] { return shownDelivered->load(); }, 2.0);
    return ProcessExit::finishMain(0);
}
