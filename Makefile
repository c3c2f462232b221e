# Thin wrapper over CMake: all logic lives in CMakeLists.txt and scripts/.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test clean

all:
	scripts/install-deps run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: all
	scripts/make-data-dir /quilbex/
	$(BUILD)/quilbex

test:
	scripts/install-deps test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUILBEX_TESTS=ON \
	  -DQUILBEX_SANITIZE=ON -DQUILBEX_DATA_DIR=data/
	cmake --build $(TEST_BUILD) -j $(JOBS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
