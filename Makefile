# Thin driver over CMake: one build folder per target platform.
# `make` builds everything, `make test` runs every test, `make demo` renders
# the demo song. Each first installs what is missing (scripts/setup.sh, as
# root; anyone else is told what to install).
# `make test WERROR=ON` treats compiler warnings as errors in every tree;
# `make format-check` and `make tidy` check the sources as CI does.

JOBS ?= 2
WERROR ?= OFF
ROOT := $(CURDIR)
BUILD := $(ROOT)/build
CMAKE_CONFIGURE := cmake -S $(ROOT) -DK77S_WERROR=$(WERROR)
CMAKE_NATIVE := $(CMAKE_CONFIGURE) -DCMAKE_BUILD_TYPE=Release
SOURCE_DIRS := common params vst host plugin engine editor toolkit resources tools tests bench
SOURCES = $(shell find $(SOURCE_DIRS) -name '*.cpp' -o -name '*.h')

export WINEPREFIX := $(BUILD)/wineprefix
export WINEDEBUG := -all
export WINEDLLOVERRIDES := mscoree,mshtml=

.PHONY: all setup build native win32 win64 asan tsan test gates-long bench demo art-preview format format-check tidy clean wine-prefix

all: build

setup:
	@sh scripts/setup.sh

build: setup native win32 win64

native: setup
	$(CMAKE_NATIVE) -B $(BUILD)/linux -DK77S_DIST_DIR=$(ROOT)/dist/linux-x86_64 \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	cmake --build $(BUILD)/linux -j$(JOBS)

win32: native
	$(CMAKE_CONFIGURE) -B $(BUILD)/win32 -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/mingw-i686.cmake \
	  -DK77S_DIST_DIR=$(ROOT)/dist/windows-x86 -DK77S_HOST_BUILD=$(BUILD)/linux >/dev/null
	cmake --build $(BUILD)/win32 -j$(JOBS)

win64: native
	$(CMAKE_CONFIGURE) -B $(BUILD)/win64 -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/mingw-x86_64.cmake \
	  -DK77S_DIST_DIR=$(ROOT)/dist/windows-x86_64 -DK77S_HOST_BUILD=$(BUILD)/linux >/dev/null
	cmake --build $(BUILD)/win64 -j$(JOBS)

asan: native
	$(CMAKE_NATIVE) -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK77S_SANITIZE=address \
	  -DK77S_HOST_BUILD=$(BUILD)/linux >/dev/null
	cmake --build $(BUILD)/asan -j$(JOBS)

tsan: native
	$(CMAKE_NATIVE) -B $(BUILD)/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK77S_SANITIZE=thread \
	  -DK77S_HOST_BUILD=$(BUILD)/linux >/dev/null
	cmake --build $(BUILD)/tsan -j$(JOBS)

wine-prefix:
	@test -f $(WINEPREFIX)/system.reg || (wineboot -i >/dev/null 2>&1; wineserver -w)
	@sh scripts/wine-quiet-crashes.sh $(WINEPREFIX)

test: build asan tsan wine-prefix
	sh scripts/run-tests.sh $(BUILD)

# The equality gates at length: many more random hosts, every grid value.
gates-long: native
	K77S_GATE_SEEDS=2000 K77S_GATE_STRIDE=1 ctest --test-dir $(BUILD)/linux -R engine_equality --output-on-failure

# Speed: ours against the peer instrument, and instructions per frame.
PEER_PLUGIN ?= /usr/lib/vst/Nekobi-vst.so
bench: native
	sh bench/speed_report.sh $(BUILD)/linux/bench/k77s_speed $(ROOT)/dist/linux-x86_64/ChiptopiaK77S.so $(PEER_PLUGIN)

demo: native
	$(ROOT)/dist/linux-x86_64/k77s render $(BUILD)/linux/demo/demo-song.mid \
	  --bank $(BUILD)/linux/demo/factory.fxb --parts $(ROOT)/examples/demo-parts.toml \
	  --stems $(BUILD)/demo-stems -o $(BUILD)/demo.wav
	$(ROOT)/dist/linux-x86_64/k77s shot -o $(BUILD)/editor.png --bank $(BUILD)/linux/demo/factory.fxb
	@echo "demo: the song is in $(BUILD)/demo.wav, its parts in $(BUILD)/demo-stems/, the editor picture in $(BUILD)/editor.png"

# PNG previews of the editor's bitmaps, for review by eye.
art-preview: native
	@mkdir -p $(BUILD)/art
	$(BUILD)/linux/resources/k77s_art_preview $(BUILD)/linux/resources/art/bitmaps.pack $(BUILD)/art

format:
	clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES) && echo "format-check: every source is formatted"

# The checks in .clang-tidy over every source file of the native build (the
# compiler's own warnings are left to the build: -w). It reads the compile
# commands of an existing native tree, building one only when there is none.
# The noise table is left out: clang cannot evaluate its million draws at
# compile time the way g++ does.
tidy: setup
	@test -f $(BUILD)/linux/compile_commands.json || $(MAKE) native
	run-clang-tidy -p $(BUILD)/linux -j $(JOBS) -quiet -extra-arg=-w '^$(ROOT)/(?!engine/noise_table\.cpp)($(subst $() $(),|,$(SOURCE_DIRS)))/' >$(BUILD)/tidy.log 2>&1 \
	  || { grep -E 'warning:|error:' $(BUILD)/tidy.log; echo "tidy: see $(BUILD)/tidy.log"; exit 1; }

clean:
	rm -rf $(BUILD) dist
