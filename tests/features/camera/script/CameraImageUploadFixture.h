/*
 * Signs the demo account in to a local cloud and builds an uploader that is given one album
 * folder. A test writes a file with picture(), hands its path and the callbacks of a Reports to
 * the uploader, and calls settle() to run the main loop until the batch has ended. With a file id
 * from the report, openedByOpenssl() finds the stored bytes and decrypts them with a separate
 * tool, so the uploader's encryption is not checked by its own code.
 */
#pragma once
// Pictures sent to a camera against the local cloud: the demo account
// signed in, an album folder the uploader may read, and what a batch
// reported; stored files opened with openssl as the camera would.

#include <gtest/gtest.h>

#include <cstdlib>

#include "features/camera/script/upload/JVDeviceImageEncryptUploader.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraPhotoCalls.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"

struct Reports {
    struct Step {
        unsigned uploaded, failed;
        std::string path;
        std::optional<std::string> fileId;
        std::optional<NSError> error;
    };
    std::vector<Step> steps;
    int completions { 0 };
    unsigned uploaded { 0 }, failed { 0 };
    bool canceled { false };
    Value uploadedImages;
    std::vector<std::pair<std::string, NSError>> failedImages;

    // The callbacks hold `this`, so the Reports must stay in place and outlive the batch.
    JVDeviceImageEncryptUploader::Progress progress()
    {
        return [this](const std::string&, unsigned up, unsigned down, const std::string& path,
                   const std::optional<std::string>& fileId, const std::optional<NSError>& error) {
            steps.push_back({ up, down, path, fileId, error });
        };
    }
    JVDeviceImageEncryptUploader::Complete complete()
    {
        return [this](const std::string&, unsigned up, unsigned down, bool cancel, const Value& images,
                   const std::vector<std::pair<std::string, NSError>>& failures) {
            // Completions are counted and not just flagged, so a batch that reports its end twice
            // can be noticed.
            ++completions, uploaded = up, failed = down, canceled = cancel, uploadedImages = images, failedImages = failures;
        };
    }
};

class CameraImageUploadFixture : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
        auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud->openSession(account->uid, kAppKey);
        JarvoUser::resetWithUserInfo(cloud->loginResult(*account, *session), 6);
        std::filesystem::create_directories(album());
        uploader = JVDeviceImageEncryptUploader::make({ album().string() });
    }

    std::filesystem::path album() const { return dir.path() / "album"; }
    std::string picture(const std::string& name, const std::string& bytes)
    {
        testsupport::writeFile(album() / name, bytes);
        return (album() / name).string();
    }
    // Gives false if no completion comes within 30 seconds. The count is never reset here, so a
    // Reports used for a second batch would return at once; take a new one for each.
    bool settle(Reports& reports) { return NSRunLoop::runUntil([&] { return reports.completions > 0; }, 30); }

    // The stored file of `fileId`, opened by openssl under its key.
    std::string openedByOpenssl(const std::string& fileId)
    {
        auto file = cloud->store().document(CloudCameraPhotoCalls::kFiles, fileId);
        EXPECT_TRUE(file);
        if (!file)
            return {};
        auto stored = cloud->storedObject((*file)["cloudKey"].stringValue());
        EXPECT_TRUE(stored && stored->size() > 64);
        // EXPECT_TRUE does not stop the function, so this return is what keeps the iterator
        // arithmetic below within the stored bytes.
        if (!stored || stored->size() <= 64)
            return {};
        // The stored object is a 64-byte head followed by the ciphertext, and bytes 4 to 19 of the
        // head are the IV. An object of 80 bytes thus leaves 16 bytes, one AES block, to decrypt.
        testsupport::writeFile(dir.path() / "cipher", std::string(stored->begin() + 64, stored->end()));
        std::string command = "openssl enc -d -aes-128-cbc -K " + hexEncode(bytesFromString((*file)["localKey"].stringValue()))
            + " -iv " + hexEncode(Bytes(stored->begin() + 4, stored->begin() + 20)) + " -in '" + (dir.path() / "cipher").string()
            + "' -out '" + (dir.path() / "plain").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return testsupport::readFile(dir.path() / "plain");
    }

    testsupport::TempDir dir;
    std::shared_ptr<JVDeviceImageEncryptUploader> uploader;
};

