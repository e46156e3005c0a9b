#include "curl_library.h"

#include <dlfcn.h>

namespace eng {
namespace {

// libcurl's soname since its version 7.16: the library the build was made against.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
  CurlLibrary calls{};
  bool ok = false;
  std::string why;
};

template <class Fn>
bool Resolve(void* library, const char* name, Fn* fn, std::string* why) {
  *fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!*fn && why->empty()) *why = std::string(kLibrary) + " has no " + name;
  return *fn != nullptr;
}

// Never unloaded: its threads and atexit handlers may outlive any owner we could give it.
Loaded Load() {
  Loaded l;
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    l.why = error ? error : std::string("cannot load ") + kLibrary;
    return l;
  }
  CurlLibrary& c = l.calls;
  std::string* why = &l.why;
  bool ok = Resolve(library, "curl_global_init", &c.global_init, why);
  ok &= Resolve(library, "curl_version_info", &c.version_info, why);
  ok &= Resolve(library, "curl_multi_init", &c.multi_init, why);
  ok &= Resolve(library, "curl_multi_cleanup", &c.multi_cleanup, why);
  ok &= Resolve(library, "curl_multi_wakeup", &c.multi_wakeup, why);
  ok &= Resolve(library, "curl_multi_perform", &c.multi_perform, why);
  ok &= Resolve(library, "curl_multi_poll", &c.multi_poll, why);
  ok &= Resolve(library, "curl_multi_add_handle", &c.multi_add_handle, why);
  ok &= Resolve(library, "curl_multi_remove_handle", &c.multi_remove_handle, why);
  ok &= Resolve(library, "curl_multi_info_read", &c.multi_info_read, why);
  ok &= Resolve(library, "curl_easy_init", &c.easy_init, why);
  ok &= Resolve(library, "curl_easy_cleanup", &c.easy_cleanup, why);
  ok &= Resolve(library, "curl_easy_setopt", &c.easy_setopt, why);
  ok &= Resolve(library, "curl_easy_getinfo", &c.easy_getinfo, why);
  ok &= Resolve(library, "curl_easy_strerror", &c.easy_strerror, why);
  ok &= Resolve(library, "curl_slist_append", &c.slist_append, why);
  ok &= Resolve(library, "curl_slist_free_all", &c.slist_free_all, why);
  if (!ok) return l;
  if (CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    l.why = std::string("libcurl does not start: ") + c.easy_strerror(code);
    return l;
  }
  l.ok = true;
  return l;
}

}  // namespace

// Process-wide, outside the engine's state, and never destroyed: libcurl is started once per
// process, and a transfer thread may still call it while the process state or the program's
// statics go.
const CurlLibrary* Curl(std::string* why) {
  static const Loaded* loaded = new Loaded(Load());
  if (why) *why = loaded->why;
  return loaded->ok ? &loaded->calls : nullptr;
}

}  // namespace eng
