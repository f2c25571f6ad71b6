#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../common/app_process.hpp"
#include "save/data_folder_lock.hpp"

namespace fs = std::filesystem;

namespace {

fs::path fresh_folder(const std::string& name) {
  const fs::path p = fs::temp_directory_path() / ("rf_folder_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  return p;
}

bool one_line_saying(const process_result& r, const std::string& words) {
  return std::count(r.err.begin(), r.err.end(), '\n') == 1 && r.err.find(words) != std::string::npos;
}

// A second copy of the game on a data folder that one is playing on stops at once; the dump, which
// only reads, and an autoplay run in a temporary folder of its own still run.
TEST(data_folder_test, a_second_copy_on_the_same_data_folder_says_so_and_exits_2) {
  const fs::path dir = fresh_folder("lock");
  const std::string data = " --data-dir " + dir.string();
  {
    console_process first({"--data-dir", dir.string()});
    ASSERT_TRUE(first.send("frames 1").value("ok", false)) << first.stderr_text();
    for (const char* mode : {"--headless --script -", "--headless --autoplay", "--screenshot x.png"}) {
      const process_result second = run_ringfall(std::string(mode) + data);
      EXPECT_EQ(second.exit_code, 2) << mode;
      EXPECT_TRUE(one_line_saying(second, "the data folder " + dir.string() + " is in use by another copy of the game"))
          << mode << ": " << second.err;
    }
    EXPECT_EQ(run_ringfall("save dump" + data).exit_code, 0);
    const process_result own_folder = run_ringfall("--headless --autoplay", "");
    EXPECT_EQ(own_folder.exit_code, 0) << own_folder.err;
    EXPECT_EQ(first.send("frames 1").value("ok", false), true) << "the first copy goes on";
    EXPECT_EQ(first.finish(), 0);
  }
  // The lock goes with the process that held it.
  EXPECT_EQ(run_ringfall("--headless --script -" + data).exit_code, 0);
  fs::remove_all(dir);
}

TEST(data_folder_test, the_lock_is_one_holder_at_a_time_and_never_through_a_link) {
  const fs::path dir = fresh_folder("lock_unit");
  std::string why;
  data_folder_lock a, b;
  ASSERT_EQ(a.acquire(dir, why), data_folder_lock::result::held) << why;
  EXPECT_EQ(b.acquire(dir, why), data_folder_lock::result::in_use);
  a.release();
  EXPECT_EQ(b.acquire(dir, why), data_folder_lock::result::held) << why;
  b.release();
  // A link planted as the lock file is not followed (nor its target created): it is replaced.
  fs::remove(dir / data_folder_lock::file_name);
  fs::create_symlink(dir / "elsewhere", dir / data_folder_lock::file_name);
  EXPECT_EQ(a.acquire(dir, why), data_folder_lock::result::held) << why;
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  EXPECT_FALSE(fs::is_symlink(dir / data_folder_lock::file_name));
  EXPECT_EQ(b.acquire(dir, why), data_folder_lock::result::in_use);
  fs::remove_all(dir);
}

// Arguments that used to be taken silently: each is one clear line and exit 2, before anything is written.
TEST(data_folder_test, a_folder_as_script_or_an_empty_data_folder_name_is_an_error) {
  const fs::path dir = fresh_folder("args");
  fs::create_directories(dir / "scripts");
  struct bad_case {
    std::string args;
    std::string words;
  };
  const bad_case cases[] = {
      {"--headless --script " + (dir / "scripts").string() + " --data-dir " + (dir / "data").string(),
       "is a folder, not a script"},
      {"--headless --script " + (dir / "none.txt").string() + " --data-dir " + (dir / "data").string(),
       "cannot read script"},
      {"--headless --script - --data-dir ''", "--data-dir needs a folder name, not an empty one"},
      {"save dump --data-dir ''", "--data-dir needs a folder name, not an empty one"},
  };
  for (const auto& c : cases) {
    const process_result r = run_ringfall(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args;
    EXPECT_TRUE(one_line_saying(r, c.words)) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "data"));
  fs::remove_all(dir);
}

}  // namespace
