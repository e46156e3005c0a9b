// A fresh folder under the system temp folder for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fieldshot-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer, so the pattern must be a writable string. On
    // failure path_ stays empty.
    if (mkdtemp(pattern.data())) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot make a temp folder";
  }
  ~TempFolder() {
    // With an error code the removal reports failure without throwing a filesystem error out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteRaw(const std::string& path, const std::string& data) {
  // The temporary stream closes at the end of this statement, so the data can be read back at
  // once.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

inline std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened yields an empty string, the same as an empty file.
  text << in.rdbuf();
  return text.str();
}
