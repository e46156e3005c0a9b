// The facts of this machine the hidden menu shows, read once per process.
#pragma once

#include <string>

namespace Tesk::Diagnostics {

struct SystemFacts {
  int processorCount = 0;
  int processorFrequency = 0;  // MHz, 0 when unknown
  std::string operatingSystem;
  int systemMemorySize = 0;    // MB
  int graphicsMemorySize = 0;  // MB, 0 when the system does not say
};

const SystemFacts& systemFacts();

}  // namespace Tesk::Diagnostics
