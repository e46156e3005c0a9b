// Single-instance framework services: components that live on the persistent service
// host, created on first use. A second instance removes itself when created.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "framework/core/catched_exception.h"
#include "framework/core/service_container.h"

namespace Tesk {

void LogAgentTemplateMissing(std::string_view type_name, std::string_view path);
bool DestroyUnlessContainer(eng::Object* object, float delay);

template <class T>
class AgentObject : public eng::Component {
 public:
  static T* Instance() { return agent().get(); }

  // Makes the agent on the container when there is none.
  static void CheckAgent() {
    if (!agent()) ServiceContainer::AddComponent<T>();
  }
  // Makes the agent from the template at `path`; false (and a warning) when there is none.
  static bool CheckAgent(std::string_view path) {
    if (agent()) return true;
    if (!ServiceContainer::Instantiate(path)) {
      LogAgentTemplateMissing(CatchedException::ClassName(typeid(T)), path);
      return false;
    }
    return true;
  }
  static bool CheckUIAgent(std::string_view path, bool first = false) {
    if (agent()) return true;
    if (!ServiceContainer::InstantiateUI(path, first)) {
      LogAgentTemplateMissing(CatchedException::ClassName(typeid(T)), path);
      return false;
    }
    return true;
  }
  static void Destroy(eng::Object* obj, float delay = 0) { DestroyUnlessContainer(obj, delay); }

 protected:
  void Awake() final {
    eng::Handle<T>& current = agent();
    if (current && current.get() != static_cast<T*>(this)) {
      eng::Destroy(this);  // only the component: its object may hold other services
      duplicate_ = true;
      return;
    }
    current = static_cast<T*>(this);
    AgentAwake();
  }
  void OnDestroy() final {
    if (duplicate_) return;
    if (agent().get() == static_cast<T*>(this)) agent().reset();
    AgentDestroy();
  }
  // What a derived agent does when it wakes as the one instance, and when it goes.
  virtual void AgentAwake() {}
  virtual void AgentDestroy() {}
  bool isDuplicate() const { return duplicate_; }

 private:
  struct AgentState {
    eng::Handle<T> agent;
  };
  static eng::Handle<T>& agent() { return eng::ProcessState::Get<AgentState>().agent; }

  bool duplicate_ = false;
};

}  // namespace Tesk
