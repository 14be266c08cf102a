# Cross build for 64-bit ARM (the phone's CPU) with Debian's cross toolchain and the libraries of
# Debian's arm64 architecture (multiarch: /usr/lib/aarch64-linux-gnu). ./dev cross-test arm64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Programs come from the host, libraries and packages' CMake files only from the arm64 folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# No binfmt_misc is needed: CMake runs the test programs (and gtest's discovery) through the
# emulator, which finds the arm64 loader and libraries under /.
find_program(TESSARY_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARY_QEMU_AARCH64})
