// Small shared operations: shuffles and random picks, enumeration names, collection
// printing, the device identifier, stored time stamps and exception logging.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "framework/core/enum_names.h"

namespace eng {
class Animator;
class CanvasGroup;
}  // namespace eng

namespace Tesk {

// A list or array with a size and indexing.
template <class L>
concept IndexedList = requires(L& list) {
  std::size(list);
  list[0];
};

// A dictionary, printed as pairs, or any other collection, printed by element.
template <class C>
concept KeyedCollection = requires {
  typename C::mapped_type;
};
template <class C>
concept PlainCollection = !KeyedCollection<C>;

class Utils {
 public:
  // A shuffled copy; ShuffleThis shuffles in place.
  template <IndexedList List>
  static List Shuffle(List list) {
    ShuffleThis(list);
    return list;
  }
  // Fisher-Yates from the back: element n-1 swaps with one drawn from [0, n).
  template <IndexedList List>
  static void ShuffleThis(List& list) {
    using std::swap;
    for (int n = int(std::size(list)); n > 1; --n)
      swap(list[n - 1], list[eng::Random::Range(0, n)]);
  }

  template <class T>
  static std::vector<T> CopyAndAddToEnd(const std::vector<T>& array, T element) {
    std::vector<T> copy;
    copy.reserve(array.size() + 1);
    copy.insert(copy.end(), array.begin(), array.end());
    copy.push_back(std::move(element));
    return copy;
  }
  // A copy without element `index`; a plain copy when `index` is outside the array.
  template <class T>
  static std::vector<T> CopyAndRemoveAt(const std::vector<T>& array, int index) {
    std::vector<T> copy = array;
    if (index >= 0 && index < int(copy.size())) copy.erase(copy.begin() + index);
    return copy;
  }

  // Throws std::invalid_argument for an empty list.
  template <IndexedList List>
  static decltype(auto) GetRandomElement(List& list) {
    RequireElements(list);
    return list[eng::Random::Range(0, int(std::size(list)))];
  }
  // From a random start, wrapping round, the first index whose element satisfies
  // `predicate`; the start itself when none does. Throws std::invalid_argument when empty.
  template <IndexedList List, class Predicate>
  static int GetRandomIndex(const List& list, Predicate predicate) {
    RequireElements(list);
    const int count = int(std::size(list));
    const int start = eng::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
      int index = (start + i) % count;
      if (predicate(list[index])) return index;
    }
    return start;
  }
  template <IndexedList List, class Predicate>
  static decltype(auto) GetRandomElement(List& list, Predicate predicate) {
    return list[GetRandomIndex(list, predicate)];
  }
  // Over the children of `container`, from a random start with wrap-around: the first
  // result of `pick(child)` that tests true, or an empty result.
  template <class Pick>
  static auto GetRandomElement(const eng::Transform& container, Pick pick)
      -> decltype(pick(std::declval<eng::Transform*>())) {
    const int count = container.childCount();
    const int start = eng::Random::Range(0, count);
    for (int i = 0; i < count; ++i)
      if (auto result = pick(container.GetChild((start + i) % count))) return result;
    return {};
  }

  template <NamedEnum E>
  static E GetRandomEnum() {
    const auto& entries = EnumNames<E>::entries;
    return entries[eng::Random::Range(0, int(std::size(entries)))].value;
  }
  static bool RandomBool() { return eng::Random::Value() > 0.5f; }

  // Case-insensitive match of a declared name; anything else gives `defaultValue`.
  template <NamedEnum E>
  static E ToEnum(std::string_view value, E defaultValue) {
    value = Trimmed(value);
    for (const auto& entry : EnumNames<E>::entries)
      if (SameIgnoringCase(entry.name, value)) return entry.value;
    return defaultValue;
  }
  // Adds the name of `value` to a set of texts.
  template <class Set, NamedEnum E>
  static void Add(Set& list, E value) {
    list.insert(EnumName(value));
  }

  // "Length = n", then "index:\telement" per element, one per line.
  template <PlainCollection Collection>
  static std::string ConvertToString(const Collection& arr) {
    std::ostringstream out;
    out << "Length = " << std::size(arr) << '\n';
    int i = 0;
    for (const auto& element : arr) out << i++ << ":\t" << element << '\n';
    return out.str();
  }
  // "Length = n", then "key:\tvalue" per pair, one per line.
  template <KeyedCollection Map>
  static std::string ConvertToString(const Map& dic) {
    std::ostringstream out;
    out << "Length = " << std::size(dic) << '\n';
    for (const auto& [key, value] : dic) out << key << ":\t" << value << '\n';
    return out.str();
  }
  // "index:\telement" per element, one per line.
  template <class Collection>
  static std::string EnumerableToString(const Collection& collection) {
    std::ostringstream out;
    int i = 0;
    for (const auto& element : collection) out << i++ << ":\t" << element << '\n';
    return out.str();
  }

  // The device identifier under the preference key "UID", made on first use.
  static std::string GetUID();
  // MD5 of the UTF-8 bytes as 32 lowercase hexadecimal digits.
  static std::string Md5Sum(std::string_view strToEncrypt);

  // Stores the current time under `prefKey` in the 64-bit binary form of a local time.
  static void SetCurrentTimeToPref(std::string_view prefKey);
  // Whether more than `days` (or `delay`) has passed since the time stored under `prefKey`;
  // `defVal` when nothing readable is stored there.
  static bool HasTimePassed(std::string_view prefKey, int days, bool defVal = true);
  static bool HasTimePassed(std::string_view prefKey, std::chrono::nanoseconds delay,
                            bool defVal = true);
  // Seconds since the time stored under `prefKey`, negative when it lies ahead; none when
  // nothing readable is stored there.
  static std::optional<double> GetSecondsPassed(std::string_view prefKey);

  // Logs the exception being handled (call inside a catch block), or `e`.
  static void LogException(std::string_view prefix = {});
  static void LogException(std::exception_ptr e, std::string_view prefix = {});

  // Rate that covers the distance from `current` to `target` in `duration`; 0 for no time.
  static float CalcMultiplier(float current, float target, float duration);
  static float CalcMultiplier(eng::Vec2 current, eng::Vec2 target, float duration);
  static float CalcMultiplier(eng::Vec3 current, eng::Vec3 target, float duration);

  // Deletes numeric character references ("&#...;"); an unterminated one stays.
  static std::string UnencodeHtml(std::string_view str);

  static bool isEditor();

  // Length in seconds of the clip named `clipName` in the animator's controller; 0 (and an
  // error line) when it has none.
  static float GetClipLength(const eng::Animator& animator, std::string_view clipName);
  // Fades the group's alpha to `target` over `duration` unscaled seconds, one step a frame,
  // then calls `callback`. With `toggle_object` the group's object is shown for a target above
  // 0.99 and hidden at the end for one below 0.01. Start it as a routine.
  static eng::Routine FadeAction(eng::CanvasGroup* group, float target, float duration,
                                 std::function<void()> callback, bool toggle_object = true);
  // Where the main camera's aspect ratio lies between the bounds (either order): 0 at the
  // lower, 1 at the upper, clamped; 0 without a main camera.
  static float GetAspectDelta(float min_aspect = 1.3333334f, float max_aspect = 1.7777778f);

 private:
  template <class List>
  static void RequireElements(const List& list) {
    if (std::size(list) == 0) throw std::invalid_argument("Get Random Element from empty list");
  }
  static std::string_view Trimmed(std::string_view text);
  static bool SameIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace Tesk
