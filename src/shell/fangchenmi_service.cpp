/*
 * Holds each answer in a queue with the frame it was posted in and hands it over from update() on
 * a later frame, so a callback runs after start_up has returned. init stores the callbacks first;
 * start_up then takes the next scripted code and posts the answer, and enter_game hides the panel.
 */
#include "shell/fangchenmi_service.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

std::string fangchenmi_service::message_for(int32_t code) {
  switch (code) {
    case code_may_play: return "验证通过,祝您游戏愉快";
    case code_start_again: return "登录状态已失效,正在重新验证…";
    case 1001: return "您今日的游戏时间已用完,请注意休息";
    case 1002: return "当前时段未成年人无法进行游戏";
    default: return "暂时无法进入游戏（" + std::to_string(code) + "）";
  }
}

void fangchenmi_service::show(const std::string& message) {
  if (auto* s = screen.get()) s->set_active(true);
  if (auto* t = screen_text.get()) t->text = message;
}

void fangchenmi_service::post(std::function<void()> f) { queue_.push_back({world().time().frame_count, std::move(f)}); }

void fangchenmi_service::update() {
  // Deliver what was posted before this frame; answers posted while delivering wait for the next.
  int64_t now = world().time().frame_count;
  // Due entries leave queue_ before the first one runs: a callback may call start_up again, which
  // appends to queue_ and would invalidate the iterators of a loop still walking it.
  std::vector<pending> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->posted_frame < now) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.deliver();
}

void fangchenmi_service::init(const std::string& client_id, const fangchenmi_switches& switches,
                              result_callback on_result, error_callback on_error) {
  calls_.push_back("init");
  client_id_ = client_id;
  switches_ = switches;
  on_result_ = std::move(on_result);
  on_error_ = std::move(on_error);
  initialised_ = true;
}

void fangchenmi_service::start_up(const std::string& user_id, bool /*use_own_login*/) {
  calls_.push_back("start_up");
  started_ids_.push_back(user_id);
  // The id is recorded by now, but no scripted code is used up. on_error_ is read at delivery, so
  // an init made in between still gets the message.
  if (!initialised_) {
    post([this] {
      if (on_error_) on_error_("start_up before init");
    });
    return;
  }
  show("正在进行防沉迷验证…");
  int32_t code = code_may_play;
  if (!answers.empty()) {
    code = answers.front();
    answers.pop_front();
  }
  // The message comes before the callback, so a callback that calls enter_game has the last word
  // and the panel stays hidden.
  post([this, code] {
    show(message_for(code));
    if (on_result_) on_result_(code);
  });
}

void fangchenmi_service::enter_game() {
  calls_.push_back("enter_game");
  entered_ = true;
  if (auto* s = screen.get()) s->set_active(false);
}

void fangchenmi_service::reflect(platform::reflector& r) {
  r.field("answers", answers);
  r.field("screen", screen);
  r.field("screen_text", screen_text);
  r.shown("started_ids", started_ids_);
  r.shown("entered", entered_);
}
