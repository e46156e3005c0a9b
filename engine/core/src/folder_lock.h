// A lock on a folder that one running program holds, so that a second program on the same
// folder refuses to start instead of writing over the first one's files. The system
// releases it when the holder ends, also when it is killed.
#pragma once

#include <optional>
#include <string>

namespace eng {

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }

  // Takes the lock on `folder`, giving up one held on another folder. An error text when
  // another program holds it; where the system has no such locks it goes on without.
  std::optional<std::string> Take(const std::string& folder, const std::string& program);
  void Release();

 private:
  int fd_ = -1;
  std::string folder_;
};

}  // namespace eng
