// A preference store opened on a fresh folder, with the log lines it writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "temp_folder.h"

namespace prefs = eng::Prefs;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs::Close();
    eng::log::SetConsole(false);
    listener_ = eng::log::AddListener([this](eng::log::Level level, std::string_view line) {
      if (level != eng::log::Level::Info) lines.emplace_back(line);
    });
  }
  void TearDown() override {
    prefs::Close();
    eng::log::RemoveListener(listener_);
    eng::log::SetConsole(true);
  }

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

 private:
  int listener_ = 0;
};
