#include "platform/foundation/PHPhotoLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <system_error>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

std::atomic<PHAuthorizationStatus> g_status { PHAuthorizationStatus::NotDetermined };
std::atomic<PHAuthorizationStatus> g_answer { PHAuthorizationStatus::Authorized };
std::mutex g_directoryLock;
std::filesystem::path g_directory;

bool isPicture(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

} // namespace

PHAuthorizationStatus PHPhotoLibrary::authorizationStatus() { return g_status.load(); }

void PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus status) { g_status = status; }

void PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus answer) { g_answer = answer; }

void PHPhotoLibrary::requestAuthorization(std::function<void(PHAuthorizationStatus)> handler)
{
    if (g_status.load() == PHAuthorizationStatus::NotDetermined)
        g_status = g_answer.load();
    PHAuthorizationStatus status = g_status.load();
    DispatchQueue::main()->async([handler = std::move(handler), status] {
        if (handler)
            handler(status);
    });
}

std::filesystem::path PHPhotoLibrary::picturesDirectory()
{
    std::filesystem::path dir;
    {
        std::lock_guard lock(g_directoryLock);
        dir = g_directory;
    }
    if (dir.empty())
        dir = std::filesystem::path(NSHomeDirectory()) / "Pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void PHPhotoLibrary::setPicturesDirectory(const std::filesystem::path& directory)
{
    std::lock_guard lock(g_directoryLock);
    g_directory = directory;
}

std::vector<std::filesystem::path> PHPhotoLibrary::pictureFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(picturesDirectory(), ec))
        if (entry.is_regular_file(ec) && isPicture(entry.path()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
