#pragma once
namespace platform {
class TypeRegistry;
}

namespace UI::UIStates {
// The pages, the page stack, the dialogs, the loading screen and the consent page.
void RegisterStatesTypes(platform::TypeRegistry& registry);
}  // namespace UI::UIStates
