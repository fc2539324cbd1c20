#pragma once
// Stands in for the desktop's link handler while it lives: every address
// the app hands out is recorded and answered with `handled`; when it goes,
// the application has no handler again, so no test leaves one behind.

#include <string>
#include <vector>

#include "platform/uikit/app/UIApplication.h"

namespace testsupport {

class RecordedURLOpens {
public:
    explicit RecordedURLOpens(bool handledAnswer = true)
        : handled(handledAnswer)
    {
        UIApplication::sharedApplication()->setURLOpener([this](const std::string& url) {
            urls.push_back(url);
            return handled;
        });
    }
    ~RecordedURLOpens()
    {
        if (auto app = UIApplication::sharedApplication())
            app->setURLOpener(nullptr);
    }
    RecordedURLOpens(const RecordedURLOpens&) = delete;
    RecordedURLOpens& operator=(const RecordedURLOpens&) = delete;

    std::vector<std::string> urls;
    bool handled;
};

} // namespace testsupport
