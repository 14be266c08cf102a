#pragma once
// Forward declarations of the core, so headers need not include each other.
namespace platform {
class Component;
class ScreenObject;
class Scene;
class Describer;
class ReadContext;
class CopyContext;
class TypeRegistry;
}  // namespace platform
