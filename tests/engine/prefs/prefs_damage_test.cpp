/*
 * Puts damaged, missing or half-written preference files in a folder and checks what the store
 * loads, logs and keeps. The tests first make good files through the store itself, then overwrite
 * them or rebuild a chosen state by hand, and open the store again. A bad main file should lead to
 * the backup, and a bad backup to an empty store, with the rejected content set aside unchanged.
 * The log lines gathered by the fixture are cleared just before the open under test, so their
 * number tells what that open reported.
 */
#include <filesystem>
#include <optional>

#include "engine/core/read_limits.h"
#include "prefs_fixture.h"

namespace {

// Names in the folder that start with `prefix`.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

// One way a file can be unusable, with what the log and the set-aside name must show for it.
struct Damage {
  const char* name;
  std::string content;
  const char* said;   // how the log describes it
  const char* aside;  // the suffix the set-aside copy gets
};

// The range cases are well-formed JSON whose numbers do not fit: 4294967296 is 2^32, too large for
// a 32-bit int, and 1e300 is far above the largest float, about 3.4e38. The binary case gives its
// length, 13, because its first byte is zero and would otherwise end the string at once.
const Damage kDamages[] = {
    {"empty", "", "is damaged", "corrupt-"},
    {"truncated", R"({"version": 1, "ints": {"Coins": 7}, "texts": {"Pla)", "is damaged",
     "corrupt-"},
    {"binary", std::string("\x00\xff\xfe\x13\x80garbage\x00", 13), "is damaged", "corrupt-"},
    {"not an object", "[1, 2, 3]", "is damaged", "corrupt-"},
    {"no version", R"({"ints": {"Coins": 1}})", "is damaged", "corrupt-"},
    {"wrong value type", R"({"version": 1, "ints": {"Coins": "many"}})", "is damaged", "corrupt-"},
    {"int out of range", R"({"version": 1, "ints": {"Coins": 4294967296}})", "is damaged",
     "corrupt-"},
    {"float out of range", R"({"version": 1, "floats": {"Volume": 1e300}})", "is damaged",
     "corrupt-"},
    {"newer version", R"({"version": 2, "ints": {"Coins": 99}})", "is from a newer version",
     "newer-"},
    // Well formed, but past the most a preference file may be.
    {"over the size limit",
     R"({"version": 1, "texts": {"Big": ")" +
         std::string(eng::ReadLimits::kPreferences.bytes, 'x') + R"("}})",
     "is damaged", "corrupt-"},
};

class PrefsDamageTest : public PrefsTest {
 protected:
  // Two complete files from a good run: Coins 7, Player "Ann".
  void SaveGoodRun() {
    // One run from open to close has to leave both the main file and the backup holding these
    // values, since the tests spoil the main file and expect the backup to supply them.
    prefs::Open(folder.path());
    prefs::SetInt("Coins", 7);
    prefs::SetString("Player", "Ann");
    prefs::Close();
  }

  void ExpectSetAside(const std::string& file, const Damage& damage) {
    auto names = NamesStartingWith(folder.path(), file + "." + damage.aside);
    // The assertion leaves this helper when there is not exactly one copy, which keeps the index
    // below valid.
    ASSERT_EQ(names.size(), 1u) << file;
    EXPECT_EQ(ReadRaw(folder / names[0]), damage.content) << "the user's file must be kept";
  }
};

TEST_F(PrefsDamageTest, DamagedMainFileLoadsTheBackup) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    SaveGoodRun();
    WriteRaw(folder / "prefs.json", damage.content);
    // Drops anything logged while the good files were made, so the count below covers the damaged
    // open alone.
    lines.clear();

    prefs::Open(folder.path());
    EXPECT_EQ(prefs::GetInt("Coins"), 7);
    EXPECT_EQ(prefs::GetString("Player"), "Ann");
    ASSERT_EQ(lines.size(), 1u) << LogText();
    EXPECT_NE(lines[0].find(std::string("prefs.json ") + damage.said), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("loaded the backup"), std::string::npos) << lines[0];
    ExpectSetAside("prefs.json", damage);

    // The next save puts a good main file back.
    Reopen();
    EXPECT_EQ(prefs::GetInt("Coins"), 7);
    // Still the one line from before: the second open found nothing to complain about, so the main
    // file was good again.
    EXPECT_EQ(lines.size(), 1u) << LogText();
    prefs::Close();
    // The next damage needs an empty folder; a copy left from this one could share its prefix and
    // break the check for exactly one.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
  }
}

TEST_F(PrefsDamageTest, DamagedBackupToo_StartsEmpty) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    SaveGoodRun();
    WriteRaw(folder / "prefs.json", damage.content);
    // Both files get the same damage, so each set-aside copy can be compared with the same
    // content.
    WriteRaw(folder / "prefs.bak", damage.content);
    lines.clear();

    prefs::Open(folder.path());
    EXPECT_FALSE(prefs::HasKey("Coins"));
    // One line covers both bad files, and it names the backup, the last one tried.
    ASSERT_EQ(lines.size(), 1u) << LogText();
    EXPECT_NE(lines[0].find(std::string("prefs.bak ") + damage.said), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("starting with empty preferences"), std::string::npos) << lines[0];
    ExpectSetAside("prefs.json", damage);
    ExpectSetAside("prefs.bak", damage);

    // An empty store must still be usable: a new value has to survive a close and another open.
    prefs::SetInt("Coins", 1);
    Reopen();
    EXPECT_EQ(prefs::GetInt("Coins"), 1);
    prefs::Close();
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
  }
}

// What a kill can leave behind at each moment of a save, and what the next run must load.
TEST_F(PrefsDamageTest, KillDuringSaveLosesAtMostTheSaveInProgress) {
  prefs::Open(folder.path());
  prefs::SetInt("Coins", 1);
  prefs::Save();
  // The exact bytes of two successive saves are kept, to serve as the old and new file in the
  // states below.
  const std::string v1 = ReadRaw(folder / "prefs.json");
  prefs::SetInt("Coins", 2);
  prefs::Save();
  const std::string v2 = ReadRaw(folder / "prefs.json");
  prefs::Close();
  // The first half of a real save stands for a write cut short.
  const std::string half = v2.substr(0, v2.size() / 2);

  struct Moment {
    const char* name;
    // No value means that the file is absent, which differs from an empty file.
    std::optional<std::string> main, backup, main_temp, backup_temp;
    int coins;  // 0: empty store
    bool logged;
  };
  // With a half-written temp file beside a whole v1, the save never took effect, so 1 coin loads
  // without a word. With v2 in place as the main file, the new save counts and 2 loads, even
  // though the backup is still v1. Only a torn or lost main file with a backup to fall back on is
  // worth a log line.
  const Moment moments[] = {
      {"writing the main temp file", v1, v1, half, {}, 1, false},
      {"between the two renames", v2, v1, {}, half, 2, false},
      {"first save ever, temp half written", {}, {}, half, {}, 0, false},
      {"main file torn by the storage", half, v1, {}, {}, 1, true},
      {"main file lost", {}, v2, {}, {}, 2, true},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    TempFolder run;
    auto put = [&](const char* name, const std::optional<std::string>& content) {
      if (content) WriteRaw(run / name, *content);
    };
    put("prefs.json", m.main);
    put("prefs.bak", m.backup);
    put("prefs.json.tmp-4242-0", m.main_temp);
    put("prefs.bak.tmp-4242-1", m.backup_temp);
    lines.clear();

    prefs::Open(run.path());
    // A missing key reads as 0, which is how the case of the first save shows an empty store.
    EXPECT_EQ(prefs::GetInt("Coins"), m.coins);
    EXPECT_EQ(!lines.empty(), m.logged) << LogText();
    EXPECT_FALSE(std::filesystem::exists(run / "prefs.json.tmp-4242-0")) << "stale, deleted";
    EXPECT_FALSE(std::filesystem::exists(run / "prefs.bak.tmp-4242-1"));

    // The run after it saves normally over whatever was left.
    prefs::SetInt("Coins", 3);
    // There is no separate save here, so closing alone must write the new value.
    prefs::Close();
    prefs::Open(run.path());
    EXPECT_EQ(prefs::GetInt("Coins"), 3);
    prefs::Close();
  }
}

}  // namespace
