// Generations for the handle tables kept in process state. A table made after an engine
// shutdown starts above every generation an earlier table gave out, so a handle kept from an
// earlier engine run never reaches a record of a later one.
#pragma once

#include <cstdint>

namespace eng {

class Generations {
 public:
  Generations();
  ~Generations();
  Generations(const Generations&) = delete;
  Generations& operator=(const Generations&) = delete;

  // The generation of a new record.
  uint32_t first() const { return first_; }
  // The generation after `generation`, when a record's old handles must miss.
  uint32_t Next(uint32_t generation) {
    ++generation;
    if (generation > highest_) highest_ = generation;
    return generation;
  }

 private:
  uint32_t first_;
  uint32_t highest_;
};

}  // namespace eng
