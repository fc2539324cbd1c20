// alertext: the notification extension, run as a program that is handed a
// push payload (a file argument, or standard input) and prints the content
// to show. Until the push handling lands it shows the payload's own alert.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Value.h"

namespace {

const char* kUsage =
    "usage: alertext [--data-root DIR] [--bundle DIR] [PAYLOAD.json]\n"
    "\n"
    "Reads a push payload (JSON) from the file or from standard input and\n"
    "prints the notification content to show, as JSON.\n"
    "Exit status: 0 shown, 65 when the payload is not a JSON object.\n";

std::string readAll(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    std::string payloadPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((arg == "--data-root" || arg == "--bundle") && i + 1 < argc) {
            ++i;
            continue;
        }
        if (arg.rfind("--", 0) != 0)
            payloadPath = arg;
    }
    ProcessInfo::processInfo()->setArguments(argc, argv);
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
    // The alert may be a text or a dictionary with title and body.
    const Value& alert = (*payload)["aps"]["alert"];
    Value content = Value::dict({ { "title", alert["title"].stringValue() },
        { "body", alert.isDictionary() ? alert["body"].stringValue() : alert.stringValue() } });
    std::printf("%s\n", content.toJSON().c_str());
    return ProcessExit::finishMain(0);
}
