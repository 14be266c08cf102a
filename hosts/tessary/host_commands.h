#pragma once
// Commands of the host that do not run the app: they read the declarations and files only.
#include "hosts/tessary/options.h"

// --list-types [--markdown]: the component reference on standard output.
int ListTypes(const HostOptions& options);
// --check --scene FILE [--script FILE]: validates without creating a scene that runs; 0 or 1.
int CheckScene(const HostOptions& options);
