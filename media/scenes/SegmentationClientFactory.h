// Makes the cloud image-segmentation client for the photo panel: the access-key pair it is given, the
// service's regional endpoint, region and service name from the configuration ("segmentation.endpoint",
// "segmentation.region", "segmentation.service"). No state: a new client for every request.
#pragma once
#include <string>

#include "platform/net/ImageSegClient.h"

namespace qm {

struct SegmentationClientFactory {
    static eng::ImageSegClient CreateClient(const std::string& accessKeyId, const std::string& accessKeySecret);
};

}  // namespace qm
