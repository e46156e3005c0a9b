// The JSON value's own members are compiled once, in pch.cpp, rather than in every test
// program that uses them.
#pragma once

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
