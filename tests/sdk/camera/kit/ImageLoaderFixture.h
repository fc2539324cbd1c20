#pragma once
// The camera pictures' loader against the local cloud's sealed pictures: a
// cache in a fresh folder, a manager whose cache key cuts the query (as
// the views' one does), and answers counted per request.

#include <gtest/gtest.h>

#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudSealedPictures.h"

namespace imageloader {


inline constexpr const char* kPictureKey = "K3yOfAPictureK3yOfAPicture123456";

inline Bytes flatPng(std::uint32_t argb, int size = 20)
{
    return *UIImage::imageWithPixels(size, size, std::vector<std::uint32_t>(std::size_t(size * size), argb))->pngData();
}

struct LoadAnswer {
    UIImagePtr image;
    int source { -1 };
    int stage { -1 };
    std::optional<NSError> error;
    std::string url;
    int calls { 0 };
};

class ImageLoaderFixture : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        ApiCloudFixture::SetUp();
        cache = std::make_unique<JVEncryptImageCache>((dir.path() / "images").string(), 1 << 20);
        manager = makeManager();
        jv_setAESImageManager(manager.get());
    }
    void TearDown() override
    {
        jv_setAESImageManager(nullptr);
        ApiCloudFixture::TearDown();
    }

    std::unique_ptr<JVEncryptWebImageManager> makeManager(JVEncryptWebImageManager::Fetch fetch = {})
    {
        auto made = std::make_unique<JVEncryptWebImageManager>(*cache, std::move(fetch));
        made->cacheKeyFilter = JVEncryptWebImageManager::cacheKeyWithoutQuery;
        return made;
    }

    // "address@key" of a sealed picture the cloud serves.
    std::pair<std::string, std::string> sealed(const Bytes& png, const std::string& key = kPictureKey)
    {
        std::string text = cloud->sealedPictures().addWithKey(png, key);
        auto at = text.rfind('@');
        return { text.substr(0, at), text.substr(at + 1) };
    }

    std::shared_ptr<LoadAnswer> request(const std::string& url,
        std::shared_ptr<JVEncryptWebImageOperation>* operation = nullptr, JVEncryptWebImageManager::Progress progress = {})
    {
        auto answer = std::make_shared<LoadAnswer>();
        auto made = manager->requestImageWithURL(url, std::move(progress),
            [answer](UIImagePtr image, const std::string& url, int source, int stage, const std::optional<NSError>& error) {
                answer->image = image, answer->url = url, answer->source = source, answer->stage = stage;
                answer->error = error;
                ++answer->calls;
            });
        if (operation)
            *operation = made;
        return answer;
    }
    static void wait(const std::vector<std::shared_ptr<LoadAnswer>>& answers)
    {
        EXPECT_TRUE(NSRunLoop::runUntil([&] {
            for (const auto& a : answers)
                if (a->calls == 0)
                    return false;
            return true;
        }, 30));
        NSRunLoop::runUntilIdle();
    }
    std::size_t fetchesOf(const std::string& address)
    {
        std::string path = address.substr(address.find('/', 8));
        std::size_t count = 0;
        for (const auto& call : cloud->received())
            count += call.path == path ? 1 : 0;
        return count;
    }

    testsupport::TempDir dir;
    std::unique_ptr<JVEncryptImageCache> cache;
    std::unique_ptr<JVEncryptWebImageManager> manager;
};

} // namespace imageloader
