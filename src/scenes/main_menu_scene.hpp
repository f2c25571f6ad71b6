#pragma once

namespace platform {
class engine;
}

// Scene 1: the main menu. Buttons the automation console can click:
//   Canvas/main_menu/tabs/{survivor_tab,draw_tab,hero_tab,shop_tab,settings_tab}
//   Canvas/survivor_panel/{maps/map_0,maps/map_1,start_button,classical_room_button,classical_room_test_button}
//   Canvas/draw_panel/{timespace_draw_button,coin_draw_button}
//   Canvas/hero_panel/{hero_button,solider_button}
//   Canvas/shop_panel/shop_button
//   Canvas/settings_panel/{language_select,music_slider,music_effect_slider,defense_open_button,end_button}
//   Canvas/zhanbei_ui/... (the battle-preparation screen, hidden until the hero button; see zhanbei_screen.hpp)
void build_main_menu_scene(platform::engine& e);
