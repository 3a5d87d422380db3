#include "progress/connect_to_ad_network.h"

#include "platform/services/ads.h"
#include "platform/services/settings.h"

namespace fps {

void ConnectToAdNetwork::awake() {
    AdService& ads = Ads::service();
    ads.initialize(
        this, Settings::current().text(setting_keys::kAdAppKey).reveal(),
        {.on_success =
             [](const std::string& network_name) { log_info("{}Initialized Successfully.", network_name); },
         // A failed start is only reported: later requests run into the service's own
         // errors, and every interstitial user continues on an error.
         .on_failure =
             [](const AdError& error) { log_warning("{}", Settings::current().redact(error.message)); }});
    // Consent is given after initialisation was asked for, as the service expects.
    ads.set_consent(true);
}

void ConnectToAdNetwork::reflect(TypeBuilder<ConnectToAdNetwork>&) {}
FPS_REGISTER_COMPONENT(ConnectToAdNetwork)

}  // namespace fps
