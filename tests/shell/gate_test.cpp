/*
 * Drives the start gate with scripted service answers to see whether the menu scene opens, then
 * checks the real device queries against a small file tree under the temp directory. The gate
 * tests load the start scene, put in a counting device and a list of answers, and only then run
 * frames, because the gate starts up in its first frame. Gate and service live in scene 0, so
 * pointers to them hold only while that scene is loaded. The device tests need no engine: they
 * write files and pass the root to the constructor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "shell/fangchenmi.hpp"
#include "shell/fangchenmi_service.hpp"
#include "shell/system_device_info.hpp"
#include "shell_fixture.hpp"

namespace {

// A device whose answers the test chooses; every id query counts up so a fresh id differs.
class fake_device : public device_info {
 public:
  std::optional<std::string> address = "0A1B2C3D4E5F";
  // Mutable because the id query is const. The count makes successive ids differ (dev1, then dev2)
  // and also shows whether the gate asked at all.
  mutable int id_queries = 0;
  std::string device_model() const override { return "PhoneX"; }
  std::string device_unique_identifier() const override { return "dev" + std::to_string(++id_queries); }
  std::optional<std::string> first_network_address() const override { return address; }
};

class gate_test : public shell_fixture {
 protected:
  // The fixture keeps its own reference, so the count can still be read after the gate has gone
  // with its scene.
  std::shared_ptr<fake_device> device = std::make_shared<fake_device>();
  fangchenmi* gate = nullptr;
  fangchenmi_service* service = nullptr;

  // Builds the gate scene and scripts the service before the gate's first frame.
  void open_gate(std::vector<int32_t> answers) {
    world->load_scene_now("start");
    gate = world->find_object_of_type<fangchenmi>();
    service = world->find_object_of_type<fangchenmi_service>();
    // A failed ASSERT_ returns from the enclosing function, which is why this helper has to return
    // void.
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(service, nullptr);
    gate->device = device;
    service->script(std::move(answers));
  }
};

TEST_F(gate_test, test_switch_opens_the_menu_without_the_service) {
  set_setting([](platform::app_settings& s) { s.fangchenmi_is_test = true; });
  open_gate({});
  frames(1);
  EXPECT_EQ(world->active_scene_index(), 1);
  // The service lived in scene 0; the gate never called it.
  EXPECT_EQ(world->find_object_of_type<fangchenmi_service>(true), nullptr);
  EXPECT_EQ(device->id_queries, 0);
}

TEST_F(gate_test, service_answers_decide_whether_the_menu_opens) {
  struct answer_case {
    std::vector<int32_t> answers;
    std::vector<std::string> calls;  // what reached the service
    bool menu_opens;
  };
  // Each 9002 costs one more start_up. Once the script runs out the service answers 500, which
  // lets the player in, so {9002, 9002} expects three start_up calls and then enter_game. The
  // other codes end the sequence without enter_game.
  const std::vector<answer_case> cases{
      {{}, {"init", "start_up", "enter_game"}, true},
      {{9002}, {"init", "start_up", "start_up", "enter_game"}, true},
      {{9002, 9002}, {"init", "start_up", "start_up", "start_up", "enter_game"}, true},
      {{1001}, {"init", "start_up"}, false},
      {{9002, 1002}, {"init", "start_up", "start_up"}, false},
      {{0}, {"init", "start_up"}, false},
      {{-1}, {"init", "start_up"}, false},
  };
  for (const auto& c : cases) {
    new_world();
    device = std::make_shared<fake_device>();
    open_gate(c.answers);
    // One 9002 reaches the menu within five frames, as the next test counts them, and a second
    // adds two more. Twenty leaves room for that and gives a closed gate time to open wrongly.
    frames(20);
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    // Opening the menu unloads scene 0 and the service with it, so the recorded calls can be
    // compared only where the gate stays closed.
    if (c.menu_opens) {
      EXPECT_EQ(world->active_scene_index(), 1);
    } else {
      EXPECT_EQ(world->active_scene_index(), 0);
      ASSERT_NE(world->find_object_of_type<fangchenmi_service>(), nullptr);
      EXPECT_EQ(world->find_object_of_type<fangchenmi_service>()->calls(), c.calls);
    }
    if (c.menu_opens) { EXPECT_EQ(world->find_object_of_type<fangchenmi_service>(true), nullptr); }
  }
}

TEST_F(gate_test, start_again_answer_restarts_on_the_next_frame_with_a_fresh_id) {
  open_gate({9002});
  frames(1);  // start: initialise and start up
  ASSERT_EQ(service->calls(), (std::vector<std::string>{"init", "start_up"}));
  // The id is model, device id, network address and a final c: PhoneX + dev1 + 0A1B2C3D4E5F + c.
  EXPECT_EQ(service->started_ids().back(), "PhoneXdev10A1B2C3D4E5Fc");
  frames(1);  // the 9002 arrives; the gate does not start up from inside the callback
  EXPECT_EQ(service->started_ids().size(), 1u);
  frames(1);  // next frame: a second start-up with a freshly computed id
  ASSERT_EQ(service->started_ids().size(), 2u);
  EXPECT_EQ(service->started_ids().back(), "PhoneXdev20A1B2C3D4E5Fc");
  EXPECT_EQ(world->active_scene_index(), 0);
  frames(2);  // the 500 for the second start-up lets the player in
  EXPECT_EQ(world->active_scene_index(), 1);
}

TEST_F(gate_test, service_is_initialised_with_the_client_id_and_switches) {
  set_setting([](platform::app_settings& s) { s.fangchenmi_client_id = "abcdefghij12345678"; });
  open_gate({1001});
  // Initialising happens in the gate's first frame, before an answer arrives, so the service is
  // still there to be read.
  frames(1);
  EXPECT_EQ(service->client_id(), "abcdefghij12345678");
  EXPECT_TRUE(service->switches().play_time_limit);
  EXPECT_FALSE(service->switches().payment_limit);
  EXPECT_FALSE(service->switches().switch_account_button);
}

TEST_F(gate_test, user_id_without_network_uses_the_placeholder_and_is_never_logged) {
  log_capture log;
  device->address = std::nullopt;
  open_gate({9002, 1001});  // two start-ups, then the gate waits in scene 0
  frames(5);
  ASSERT_GE(service->started_ids().size(), 2u);
  EXPECT_EQ(service->started_ids()[0], std::string("PhoneXdev1") + fangchenmi::no_network_address + "c");
  for (auto& id : service->started_ids()) EXPECT_FALSE(log.contains_anywhere(id)) << "the user id reached the log";
  // The device id is searched for on its own as well, so a log line holding just that part of the
  // user id also fails.
  EXPECT_FALSE(log.contains_anywhere("dev1"));
}

// A fake /sys and /etc for the system's device queries.
class system_device_test : public ::testing::Test {
 protected:
  // Process id and test name keep tests that run at the same time out of each other's tree.
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("ringfall_device_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::remove_all(root); }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // query reads it.
    std::ofstream(root / relative) << text;
  }
  void iface(const std::string& name, const std::string& address, const std::string& type = "1",
             const std::string& flags = "0x1003") {
    write("sys/class/net/" + name + "/address", address + "\n");
    write("sys/class/net/" + name + "/type", type + "\n");
    write("sys/class/net/" + name + "/flags", flags + "\n");
  }
};

TEST_F(system_device_test, first_network_address_skips_loopback_and_interfaces_without_address) {
  iface("lo", "00:00:00:00:00:00", "772", "0x9");
  // Sorts before enp3s0, so it would be chosen if name order alone decided; its empty address
  // rules it out.
  iface("aa_tunnel", "", "65534", "0x1091");
  iface("wlan0", "de:ad:be:ef:00:02");
  iface("enp3s0", "00:15:5d:01:3b:0e");
  write("etc/machine-id", "0123456789abcdef\n");
  write("sys/devices/virtual/dmi/id/product_name", "Desk Top 9000\n");
  system_device_info d(root);
  EXPECT_EQ(d.first_network_address(), std::optional<std::string>("00155D013B0E"));  // enp3s0 sorts first
  EXPECT_EQ(d.device_unique_identifier(), "0123456789abcdef");
  EXPECT_EQ(d.device_model(), "Desk_Top_9000");
}

TEST_F(system_device_test, only_loopback_or_nothing_gives_no_address) {
  // SetUp removed the root and nothing has been written yet, so the queries must cope with missing
  // directories.
  system_device_info nothing(root);
  EXPECT_EQ(nothing.first_network_address(), std::nullopt);
  EXPECT_EQ(nothing.device_unique_identifier(), "unknown-device");
  iface("lo", "00:00:00:00:00:00", "772", "0x9");
  iface("lo2", "00:00:00:00:00:00", "772", "0x9");
  EXPECT_EQ(system_device_info(root).first_network_address(), std::nullopt);
}

TEST(system_device_info_text, plain_address_strips_separators_and_rejects_junk) {
  // Hex digits come out in upper case, so both spellings of one address give the same text.
  EXPECT_EQ(system_device_info::plain_address("00:15:5d:01:3b:0e\n"), std::optional<std::string>("00155D013B0E"));
  EXPECT_EQ(system_device_info::plain_address("00-15-5D-01-3B-0E"), std::optional<std::string>("00155D013B0E"));
  EXPECT_EQ(system_device_info::plain_address(""), std::nullopt);
  EXPECT_EQ(system_device_info::plain_address("zz:00"), std::nullopt);
}

}  // namespace
