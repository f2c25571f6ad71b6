/*
 * Fills a buff's name and limit from its id; the count stays zero.
 */
#include "data/buff.hpp"

namespace game_library {

buff::buff(int32_t buff_id) : id(buff_id) {
  if (buff_id == 1) {
    name = "爆烈子弹";
    max_during_time = 250;
  } else {
    name = "狂暴子弹";
    max_during_time = 150;
  }
}

}  // namespace game_library
