#pragma once
// Field values as JSON values, for code that includes the whole JSON library anyway (the loader,
// dumps, tests); component headers use field_traits.h alone.
#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"

namespace platform {

template <class T>
Json WriteValue(const T& value) {
  Json out;
  FieldTraits<T>::Write(value, out);
  return out;
}

}  // namespace platform
