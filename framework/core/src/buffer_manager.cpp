/*
 * Keeps values of any type under text keys in one table held by ProcessState. SetVar inserts or
 * overwrites, Find gives a pointer to the stored value or null, and RemoveVar ignores an absent
 * key.
 */
#include "framework/core/buffer_manager.h"

#include <functional>
#include <unordered_map>

#include "engine/core/process_state.h"

namespace Tesk {
namespace {

// The transparent hash, paired with equal_to<>, lets find take a string_view without building a
// std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using Buffer = std::unordered_map<std::string, std::any, TextHash, std::equal_to<>>;

struct State {
  Buffer buffer;
};

Buffer& TheBuffer() { return eng::ProcessState::Get<State>().buffer; }

}  // namespace

void BufferManager::SetVar(std::string_view key, std::any value) {
  TheBuffer().insert_or_assign(std::string(key), std::move(value));
}

// The pointer leads into the table: adding other keys leaves it valid, removing its key does not.
const std::any* BufferManager::Find(std::string_view key) {
  Buffer& buffer = TheBuffer();
  auto it = buffer.find(key);
  return it == buffer.end() ? nullptr : &it->second;
}

void BufferManager::RemoveVar(std::string_view key) {
  Buffer& buffer = TheBuffer();
  if (auto it = buffer.find(key); it != buffer.end()) buffer.erase(it);
  if (buffer.empty()) buffer = Buffer();  // give the table's memory back
}

}  // namespace Tesk
