#pragma once
// Initialises the video-ad service each time the start-up scene is built, before any placement
// can request an ad. The application key is a setting of the build ("ad_app_key").

#include "platform/core/core.h"

namespace fps {

class ConnectToAdNetwork : public Component {
public:
    void awake() override;

    static void reflect(TypeBuilder<ConnectToAdNetwork>& t);
};

}  // namespace fps
