// Carries the precompiled test headers, and the JSON value's members for every test program.
#include "json_instance.h"

template class nlohmann::basic_json<>;
