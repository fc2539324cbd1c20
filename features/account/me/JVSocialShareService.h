#pragma once
// JVSocialShareService: shares a request by type through a registration
// table of platform services, and the built-in hand-overs a desktop has:
//
//   type 7  e-mail:      a "mailto:" address (subject, body) for the desktop's
//                        mail handler; an image is saved beside it as a JPEG
//   type 8  text:        the text (and image) saved as files under
//   type 10 share sheet: Documents/Share, the saved file being the hand-over
//
//   JVSocialShareService::shared().shareTo(7, model, [] { ... }, [](const NSError& e) { ... });
//
// Every share ends in exactly one of its blocks, on the main queue: a type
// no service takes, a media type the hand-over cannot carry, a handler that
// does not open or a file that cannot be written fail with an error.
//
// Platform services (WeChat, QQ, Weibo, Facebook, Twitter; none ships with
// this app) are classes made by name: a class registered with
// JVSocialRegisterService is made once by loadAllServices and kept under
// its class name; socialNameWithType maps share types to those names.
// Their texts and errors are JVSocialConstants.
// Sign-in through a platform (loginAction) ends, like a share, in exactly
// one block on the main queue: the platform's credentials, or an error
// when no available service signs in for the type. Keys, secrets and
// tokens are never logged.
//
// Thread-safety: main thread only, but for registerWithType, which launch
// calls from a background queue (the services' table is locked).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "modulekit/JVSocialShareModel.h"
#include "modulekit/JXSocialLoginModel.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/app/UIApplicationDelegate.h"

class UIImage;

// The keys of a share target entry (shareForViewIcon): the share type as a
// number, and its picture (an image or the name of one).
inline constexpr const char* JVSocialShareForViewTypeKey = "type";
inline constexpr const char* JVSocialShareForViewIconKey = "icon";

class JVSocialPlatformService {
public:
    virtual ~JVSocialPlatformService() = default;
    virtual bool socialAvaliable() const = 0;
    virtual void registerWithAppKey(const std::string& appKey, const std::string& appSecret) = 0;
    virtual void shareModel(std::uint64_t type, const std::shared_ptr<JVSocialShareModel>& model,
        std::function<void()> success, std::function<void(const NSError&)> failure) = 0;
    // The targets it offers the share sheet: {"type": number, "icon": image name}.
    virtual std::vector<Value> shareForViewIcon() const { return {}; }
    // Signs in through the platform. By type the account reads: 0 `code`;
    // 2 `userId` and `accessToken`; 5 `accessToken`; 6 `accessToken` and
    // `accessTokenSecret`. A service without sign-in fails.
    virtual void loginActionWithSuccess(std::function<void(const JXSocialLoginModel&)> success,
        std::function<void(const NSError&)> failure);
    // App-delegate calls handed to every service; true when it took the
    // URL or activity as its own.
    virtual bool application_openURL_options(const std::string& url, const Value& options);
    virtual bool application_continueUserActivity(const NSUserActivity& activity);

    // For a platform service that hands pictures to the Instagram app: an
    // image share (media type 1) is written as a JPEG (quality 0.8) to
    // Documents/originalImage.igo for an open-in menu to offer. It fails
    // when nothing takes Instagram's own address (the share module's "app
    // not installed" text), for another media type or without a picture,
    // and, as this desktop has no open-in menu, once the file is written.
    // Exactly one block, on the main queue.
    // A picture of a platform's own resource bundle ("<bundle>.bundle" in
    // the main bundle), or null.
    static std::shared_ptr<UIImage> jv_socialImageNamed(const std::string& name, const std::string& bundleName);

    static constexpr const char* kInstagramLaunchURL = "instagram://app";
    static constexpr const char* kInstagramFileName = "originalImage.igo";
    static void shareToInstagram(const std::shared_ptr<JVSocialShareModel>& model, std::function<void()> success,
        std::function<void(const NSError&)> failure);
};

// Makes a platform service class known (by its registered class name);
// loadAllServices makes one of each. Safe from any thread.
void JVSocialRegisterService(const std::string& className);

class JVSocialShareService {
public:
    static constexpr const char* kErrorDomain = "JVSocialErrorDomain";
    static constexpr long kErrorCode = 1501;
    static constexpr const char* kBaseServiceName = "JVSocialBaseService";

    static JVSocialShareService& shared();

    static std::string socialNameWithType(std::uint64_t type);

    void registerService(const std::string& name, std::shared_ptr<JVSocialPlatformService> service);
    void removeService(const std::string& name);
    // Makes one service of every class given to JVSocialRegisterService that
    // is a JVSocialPlatformService, kept under its class name; a class
    // already made is kept as it is. Answers how many are kept.
    std::size_t loadAllServices();
    std::shared_ptr<JVSocialPlatformService> serviceOfType(std::uint64_t type) const;
    bool avaliableForType(std::uint64_t type) const;
    // The share sheet's targets: every service's offer plus the desktop's
    // own hand-overs (7, 8, 10), the available ones, by type.
    std::vector<Value> shareTargets() const;
    // Keys go to the type's service when both are non-empty.
    void registerWithType(std::uint64_t type, const std::string& appKey, const std::string& appSecret);
    void shareTo(std::uint64_t type, const std::shared_ptr<JVSocialShareModel>& model, std::function<void()> success,
        std::function<void(const NSError&)> failure);
    // Sign-in through the type's platform (0 WeChat, 2 QQ, 5 Facebook,
    // 6 Twitter, ...): exactly one block, on the main queue.
    void loginAction(std::uint64_t type, std::function<void(const JXSocialLoginModel&)> success,
        std::function<void(const NSError&)> failure);
    // Hands the URL or activity to every service; true when one took it.
    bool openURL(const std::string& url, const Value& options);
    bool continueUserActivity(const NSUserActivity& activity);

    // The folder the saved hand-overs go to (Documents/Share unless set).
    void setShareFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    std::filesystem::path shareFolder() const;

    // The mail address of an e-mail share: subject = title, body = content
    // and link ("content link"), or the image address for media type 3.
    static std::string mailtoURL(const JVSocialShareModel& model);
    // The picture a platform takes as a thumbnail: as it is when its JPEG
    // (quality 0.8) is at most kThumbBytes, else fitted into 150 x 200 and
    // re-encoded; the app's icon when there is no picture or even that is
    // larger.
    static constexpr std::size_t kThumbBytes = 32000;
    static std::shared_ptr<UIImage> thumbImage(const std::shared_ptr<UIImage>& image);
    // The image unchanged when the target is larger in either side, else
    // shrunk by the larger ratio so it fits.
    static std::shared_ptr<UIImage> imageWithImageSimple(const std::shared_ptr<UIImage>& image, double width,
        double height);

private:
    JVSocialShareService();
    // A copy to walk: the platforms are registered from a background queue
    // at launch while the main thread may load or read them.
    std::map<std::string, std::shared_ptr<JVSocialPlatformService>> services() const;

    mutable std::mutex m_servicesLock;
    std::map<std::string, std::shared_ptr<JVSocialPlatformService>> m_services;
    std::filesystem::path m_folder;
};
