# The two commands that matter: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 300

.PHONY: run test dev bench package clean bootstrap build ui fuzz

bootstrap:
	@scripts/bootstrap

ui: bootstrap
	@cd ui && npm run --silent build

build: bootstrap ui
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run $(BUILD_DIR)

test: build
	@BUILD_DIR=$(BUILD_DIR) scripts/test

dev: bootstrap
	@scripts/dev $(BUILD_DIR)

bench: build
	@scripts/bench $(BUILD_DIR)

fuzz: bootstrap
	@scripts/fuzz $(FUZZ_SECONDS)

package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) build-fuzz ui/dist
