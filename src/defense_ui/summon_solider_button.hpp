#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"

class creature;

// One entry of the soldier panel: a soldier kind on sale (tap to summon) or a soldier on the field
// (tap, then confirm, to dismiss it for a refund). Child 4 of the entry is the dismiss confirm.
class summon_solider_button : public platform::behaviour {
 public:
  struct pair {
    int32_t x = 0;  // weapon id
    int32_t y = 0;  // soldier id
    bool operator==(const pair&) const = default;

    // Calls f(key, field) for every field, in declaration order.
    template <class Self, class F>
    static void visit(Self& s, F&& f) {
      f("x", s.x);
      f("y", s.y);
    }
  };

  int32_t type_id = 1;                                      // 1 summon entry, 0 dismiss entry
  std::array<platform::color, 2> backgrounds{};             // entry background per type
  std::vector<std::string> all_arm_sprites;                 // weapon picture per weapon id
  platform::object_ref<platform::ui_text> solider_name;     // name
  platform::object_ref<platform::ui_text> price_text;       // price
  platform::object_ref<platform::ui_text> hp_text;          // health
  platform::object_ref<platform::game_object> price_p;      // holder of the price display
  platform::object_ref<platform::ui_image> arm_image;       // weapon picture
  platform::object_ref<platform::ui_button> return_button;  // not used by the code
  pair this_info;                                           // summon entries; (0, 0) = empty slot
  platform::object_ref<creature> solider_c;                 // dismiss entries: the creature shown
  int32_t select_hero = 0;                                  // copied from the manager at start
  int32_t hero_level = 0;                                   // copied from the manager at start
  float hp_bili = 1;                                        // health / final maximum health

  const char* type_name() const override { return "summon_solider_button"; }
  void start() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // What the hero pays for a soldier whose weapon costs `price`.
  static int32_t summon_price(int32_t price, int32_t hero, int32_t level);
  // What a dismiss gives back for that soldier at health ratio `hp_ratio`.
  static int32_t dismiss_refund(int32_t price, int32_t hero, int32_t level, float hp_ratio);

  // Ours: the price shown on the entry (0 for an empty slot).
  int32_t shown_price = 0;
  void summon();   // the tap on a summon entry
  void dismiss();  // the tap on a dismiss entry's confirm

 private:
  void start_summon_entry();
  void start_dismiss_entry();
  void select_for_dismiss();
  bool empty_slot() const;
};
