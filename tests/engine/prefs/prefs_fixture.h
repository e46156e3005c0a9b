// A preference store opened on a fresh folder, with the log lines it writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "temp_folder.h"

namespace prefs = eng::Prefs;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    eng::log::AddListener([this](eng::log::Level level, std::string_view line) {
      if (level != eng::log::Level::Info) lines.emplace_back(line);
    });
  }
  // No engine runs here: the test's end clears what it made, the store and the log's
  // listener among it.
  void TearDown() override { eng::ProcessState::Clear(); }

  // Saves, forgets and loads the store again, as a new run would.
  void Reopen() {
    prefs::Close();
    prefs::Open(folder.path());
  }

  std::string LogText() const {
    std::string text;
    for (auto& line : lines) text += line + "\n";
    return text;
  }

  TempFolder folder;
  std::vector<std::string> lines;  // warnings and errors
};
