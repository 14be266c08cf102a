#pragma once
// Marks the screen object it sits on; it has no fields and does nothing.
#include "platform/core/component.h"

namespace EditorScripts {

class ColorTag : public platform::Component {};

}  // namespace EditorScripts
