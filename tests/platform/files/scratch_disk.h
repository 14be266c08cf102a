#pragma once
// A tiny tmpfs on a fresh folder for the life of the object, for real full-disk and read-only
// faults. Only inside the private mount namespace of tests/fixtures/mount_namespace.h:
//
//   TEST(X, DiskFull) {
//     TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
//     tessary_test::ScratchDisk disk("64k");
//     ...
//   }
#include <sys/mount.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/mount_namespace.h"

// Runs the rest of the test again in a private mount namespace and returns here.
#define TESSARY_IN_PRIVATE_MOUNT_NAMESPACE()          \
  do {                                                \
    if (!::tessary_test::InPrivateMountNamespace()) { \
      ::tessary_test::RerunInPrivateMountNamespace(); \
      return;                                         \
    }                                                 \
  } while (false)

namespace tessary_test {

class ScratchDisk {
 public:
  explicit ScratchDisk(const std::string& size) {
    MountTmpfs(_folder.Path(), size, false);
    _mounted = !::testing::Test::HasFatalFailure();
  }
  // Unmounted before the folder goes, so no busy mount point is left behind.
  ~ScratchDisk() {
    if (_mounted) ::umount2(_folder.Path().c_str(), MNT_DETACH);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  const std::string& Path() const { return _folder.Path(); }
  std::string File(const std::string& name) const { return _folder.File(name); }

  // Remounts read-only, keeping what was written before.
  bool MakeReadOnly() {
    return ::mount(nullptr, _folder.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  TempDir _folder;
  bool _mounted = false;
};

}  // namespace tessary_test
