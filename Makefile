# The two commands of the README, plus benchmarks and a sanitizer run.
BUILD      ?= build
GENERATOR  ?= Ninja
CMAKE_ARGS ?=

.PHONY: all setup configure build run test bench sanitize fuzz package package-test clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	@scripts/run-dev $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure --timeout 600

bench: setup
	@cmake -S . -B build-bench -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DLOMARIS_BENCH=ON >/dev/null
	@cmake --build build-bench
	@build-bench/bench/lomaris_bench --benchmark_out=build-bench/recalculation.json --benchmark_out_format=json
	@/usr/bin/python3 bench/busday_compare.py build-bench/recalculation.json
	@/usr/bin/python3 bench/plan_bench.py build-bench
	@xvfb-run -a bench/startup.sh build-bench

sanitize: setup
	@cmake -S . -B build-sanitize -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DLOMARIS_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize
	@cd build-sanitize && UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure --timeout 900

# The Debian package, checked with lintian; package-test installs it and runs it as a new user.
package: setup
	@cmake -S . -B build-package -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-package
	@rm -f build-package/package/*.deb
	@cd build-package && cpack >/dev/null
	@desktop-file-validate packaging/lomaris.desktop
	@lintian --fail-on error --info build-package/package/*.deb
	@ls build-package/package/*.deb

package-test: package
	@packaging/test-package.sh build-package/package/*.deb build-package/tools/lomaris-settings \
	  build-package/tests/app/lomaris_clipboard_text

# Coverage-guided fuzzing of the settings and production calendar file readers (clang,
# libFuzzer); FUZZ_SECONDS=60 for each.
fuzz: setup
	@tools/fuzz-settings $(or $(FUZZ_SECONDS),60)

clean:
	rm -rf build build-bench build-sanitize build-fuzz build-package
