# Thin wrapper over CMake: all logic lives in CMakeLists.txt and scripts/.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

BENCH_BUILD ?= build-bench
PREFIX     ?= /usr/local

SHIPPED_BUILD ?= build-shipped

.PHONY: all run test test-shipped bench install package fuse-table clean

# Builds only: installing packages is for the targets that need them.
all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run:
	scripts/install-deps run
	$(MAKE) all
	scripts/make-data-dir /quilbex/
	$(BUILD)/quilbex

test:
	scripts/install-deps test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUILBEX_TESTS=ON \
	  -DQUILBEX_SANITIZE=ON -DQUILBEX_AVRDUDE_LIMITE_MS=1000
	cmake --build $(TEST_BUILD) -j $(JOBS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

# The screen tests on the configuration that is shipped (Release, the
# package's hardening), built by the other compiler.
test-shipped:
	scripts/install-deps test
	cmake -S . -B $(SHIPPED_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUILBEX_TESTS=ON -DQUILBEX_AVRDUDE_LIMITE_MS=1000
	cmake --build $(SHIPPED_BUILD) -j $(JOBS)
	ctest --test-dir $(SHIPPED_BUILD) --output-on-failure -j $(JOBS) -L screen

bench:
	scripts/install-deps bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUILBEX_TESTS=ON \
	  -DQUILBEX_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target quilbex floor_menu quilbex_bench fake_tool
	$(BENCH_BUILD)/quilbex_bench $(BENCH_BUILD)/quilbex $(BENCH_BUILD)/floor_menu

install: all
	cmake --install $(BUILD) --prefix $(PREFIX) --component Unspecified

package:
	scripts/install-deps package
	$(MAKE) all
	cd $(BUILD) && cpack -G DEB

# The part table, from the installed avr-libc and avrdude.
fuse-table:
	scripts/install-deps fuse-table
	scripts/fuse-table --out src/parts/avr_libc.cpp

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(SHIPPED_BUILD)
