/*
 * Keeps a process-wide registry of type factories, found by assembly name and type name. Lookups
 * hand out pointers into the registry itself, which stay valid because entries sit in a list and
 * are not removed here.
 */
#include "framework/core/used_assemblies.h"

#include <list>

#include "engine/core/process_state.h"

namespace Tesk {
namespace {

struct Entry {
  std::string assembly;
  UsedAssemblies::Type type;
};

struct State {
  std::list<Entry> registry;  // a list, so the types handed out stay put when more register
};

std::list<Entry>& Registry() { return eng::ProcessState::Get<State>().registry; }

}  // namespace

void UsedAssemblies::Add(std::string_view assembly_name, std::string_view type_name,
                         std::any factory) {
  // Registering a known pair again swaps the factory in place, so pointers already handed out see
  // the new one and no duplicate arises.
  for (Entry& e : Registry())
    if (e.assembly == assembly_name && e.type.name_ == type_name) {
      e.type.factory_ = std::move(factory);
      return;
    }
  Entry& e = Registry().emplace_back();
  e.assembly = assembly_name;
  e.type.name_ = type_name;
  e.type.factory_ = std::move(factory);
}

std::vector<const UsedAssemblies::Type*> UsedAssemblies::TryGetTypes(
    std::string_view assembly_name) {
  // In order of registration; empty for an unknown assembly.
  std::vector<const Type*> types;
  for (const Entry& e : Registry())
    if (e.assembly == assembly_name) types.push_back(&e.type);
  return types;
}

const UsedAssemblies::Type* UsedAssemblies::TryGetType(std::string_view assembly_name,
                                                       std::string_view type_name) {
  for (const Entry& e : Registry())
    if (e.assembly == assembly_name && e.type.name_ == type_name) return &e.type;
  return nullptr;
}

}  // namespace Tesk
