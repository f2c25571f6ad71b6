#pragma once
#include <string>

namespace platform {

// Build and start-up settings the game reads; one value per process, set once by main.
struct app_settings {
  std::string save_cipher_key = RINGFALL_SAVE_KEY;  // 8 ASCII characters: DES key and IV of the save files
  std::string log_tag = "ringfall";                 // prefix of the ad manager's log lines
  std::string ad_rewarded_unit_id = "ringfall-rewarded-0001";
  std::string ad_interstitial_unit_id = "ringfall-interstitial-0001";
  std::string ad_banner_unit_id = "ringfall-banner-0001";
  std::string fangchenmi_client_id = "ringfall-client";  // anti-addiction client identifier
  bool fangchenmi_is_test = false;                       // skip the anti-addiction service
  bool touch = false;                                    // phone controls (on-screen joysticks)
  bool defense_open = false;                             // --defense-open: the defense entries open for this process
  bool debug_build = false;                              // debug display of errors
  bool debug_keys = false;                               // --debug: the P key grants every talent
};

const app_settings& settings();
void set_settings(const app_settings& s);

}  // namespace platform
