#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_text.hpp"

// Switches handed to the anti-addiction service at initialisation.
struct fangchenmi_switches {
  bool play_time_limit = true;         // enforce play-time limits
  bool payment_limit = false;          // enforce payment limits
  bool switch_account_button = false;  // show the service's account-switch button
};

// Local stand-in for the anti-addiction (age and play-time) service. It answers on the main thread:
// every answer is queued and delivered on a later frame, never inside the call that caused it.
// It shows its own small screen while it checks and when it refuses.
//
// Answers to start_up come from `answers` (one code per start-up, front first); with none left it
// lets the player in (500). Codes: 500 the player may play; 9002 the login state was lost, start
// up again; 1001 playing time used up; 1002 outside the hours minors may play; anything else: the
// service keeps the player on its screen.
class fangchenmi_service : public platform::behaviour {
 public:
  using result_callback = std::function<void(int32_t code)>;
  using error_callback = std::function<void(const std::string& message)>;

  static constexpr int32_t code_may_play = 500;
  static constexpr int32_t code_start_again = 9002;

  std::deque<int32_t> answers;                          // scripted result per start-up
  platform::object_ref<platform::game_object> screen;   // the service's panel (editor)
  platform::object_ref<platform::ui_text> screen_text;  // its message (editor)

  const char* type_name() const override { return "fangchenmi_service"; }
  void update() override;
  void reflect(platform::reflector& r) override;

  // The service's interface, in the order a game calls it.
  void init(const std::string& client_id, const fangchenmi_switches& switches, result_callback on_result,
            error_callback on_error);
  void start_up(const std::string& user_id, bool use_own_login);
  void enter_game();

  // Scripts the next answers (tests, the console).
  void script(std::vector<int32_t> codes) { answers.assign(codes.begin(), codes.end()); }

  // What reached the service, for checks: "init", "start_up", "enter_game" in call order, and the
  // ids of the start-ups (kept in memory only; the service never prints them).
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<std::string>& started_ids() const { return started_ids_; }
  const std::string& client_id() const { return client_id_; }
  const fangchenmi_switches& switches() const { return switches_; }
  bool entered() const { return entered_; }

  static std::string message_for(int32_t code);

 private:
  struct pending {
    int64_t posted_frame;
    std::function<void()> deliver;
  };
  void post(std::function<void()> f);
  void show(const std::string& message);

  result_callback on_result_;
  error_callback on_error_;
  std::string client_id_;
  fangchenmi_switches switches_;
  bool initialised_ = false;
  bool entered_ = false;
  std::vector<std::string> calls_;
  std::vector<std::string> started_ids_;
  std::vector<pending> queue_;
};
