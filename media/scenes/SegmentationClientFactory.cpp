/*
 * Builds an image-segmentation client from the caller's key pair and the app configuration, which
 * is read again on each call.
 */
#include "media/scenes/SegmentationClientFactory.h"

#include "platform/engine/AppConfig.h"

namespace qm {

eng::ImageSegClient SegmentationClientFactory::CreateClient(const std::string& accessKeyId,
                                                           const std::string& accessKeySecret) {
    using eng::AppConfig;
    // The default covers a missing setting here, and a zero or negative one below: 0 becomes
    // kDefaultTimeoutMs, while 5000 stays 5000.
    const int timeout = AppConfig::GetInt("segmentation.timeoutMs", static_cast<int>(eng::ImageSegClient::kDefaultTimeoutMs));
    return eng::ImageSegClient(AppConfig::GetString("segmentation.endpoint"),
                               {accessKeyId, accessKeySecret, AppConfig::GetString("segmentation.region", "us-east-1"),
                                AppConfig::GetString("segmentation.service", "imageseg")},
                               timeout > 0 ? timeout : eng::ImageSegClient::kDefaultTimeoutMs);
}

}  // namespace qm
