// The settings store: defaults for what is missing, nothing lost on a damaged file.
#include "shell/settings_store.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"

namespace fizz {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(SettingsStore, MissingFileGivesDefaultsAndIsCreatedOnFirstWrite) {
  TempDir dir;
  const auto file = dir / "cfg" / "fizzmarsh" / "settings.ini";
  SettingsStore store(file);
  EXPECT_EQ(store.get("Fizzmarsh", "Settings", "volume", "100"), "100");
  EXPECT_EQ(store.getInt("Fizzmarsh", "Settings", "fullscreen", 1), 1);
  ASSERT_TRUE(store.set("Fizzmarsh", "Settings", "volume", "35"));
  ASSERT_TRUE(store.set("Fizzmarsh", "UserCreatedVV", "Marsh Run", "line one\nback\\slash"));

  SettingsStore again(file);
  EXPECT_EQ(again.getInt("Fizzmarsh", "Settings", "volume", 100), 35);
  EXPECT_EQ(again.get("Fizzmarsh", "UserCreatedVV", "Marsh Run", ""), "line one\nback\\slash");
  EXPECT_EQ(again.get("Fizzmarsh", "Settings", "Marsh Run", "none"), "none");  // sections are apart
  EXPECT_EQ(again.get("Other", "Settings", "volume", "x"), "x");               // and applications
}

// The file's lines are trimmed as they are read: blanks at a value's ends, and keys made of
// anything a server may send, still come back as they were set.
TEST(SettingsStore, BlanksAndMarkersComeBackAsTheyWereSet) {
  TempDir dir;
  const auto file = dir / "settings.ini";
  const std::pair<const char*, const char*> cases[] = {
      {"author", "Ann "},       {"tabs", "\t x\t\t"}, {"blank", "   "},
      {" spaced key ", "a = b"}, {";note", "#1"},        {"[x]", "\\s \\"},
  };
  {
    SettingsStore store(file);
    for (const auto& [key, value] : cases) ASSERT_TRUE(store.set("Fizzmarsh", "Levels", key, value));
  }
  SettingsStore again(file);
  for (const auto& [key, value] : cases) EXPECT_EQ(again.get("Fizzmarsh", "Levels", key, "?"), value) << key;
}

TEST(SettingsStore, DamagedFileKeepsWhatItCanRead) {
  TempDir dir;
  const auto file = dir / "settings.ini";
  std::string bytes = "volume=5\n[Fizzmarsh\\Settings]\r\nvolume=42\r\n\x01\x02 garbage\n=nokey\nshowfps=1\n";
  bytes += std::string("\0\xff\xfe", 3);
  writeFile(file, bytes);
  SettingsStore store(file);
  EXPECT_EQ(store.getInt("Fizzmarsh", "Settings", "volume", 100), 42);
  EXPECT_EQ(store.get("Fizzmarsh", "Settings", "showfps", "0"), "1");
  EXPECT_EQ(store.getInt("Fizzmarsh", "Settings", "mvolume", 100), 100);
}

TEST(SettingsStore, NonNumbersReadAsTheDefault) {
  TempDir dir;
  SettingsStore store(dir / "s.ini");
  store.set("Fizzmarsh", "Settings", "velkorn", "yes");
  store.set("Fizzmarsh", "Settings", "volume", "70000");
  EXPECT_EQ(store.getInt("Fizzmarsh", "Settings", "velkorn", 0), 0);
  EXPECT_EQ(store.getInt("Fizzmarsh", "Settings", "volume", 100), 100);
}

TEST(SettingsStore, UnreadableFileGivesDefaultsWithoutHarm) {
  TempDir dir;
  std::filesystem::create_directories(dir / "settings.ini");  // a folder where the file should be
  SettingsStore store(dir / "settings.ini");
  EXPECT_EQ(store.get("Fizzmarsh", "Settings", "volume", "100"), "100");
  EXPECT_FALSE(store.set("Fizzmarsh", "Settings", "volume", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.ini"));
}

}  // namespace
}  // namespace fizz
