# The two commands of the README, plus benchmarks, a sanitizer run, fuzzing and the package.
# Each tree is a preset of CMakePresets.json (dev: build/, the others build-<name>/), so
# that a tree made here and one made with `cmake --preset` are the same; each target first
# asks scripts/setup for the packages its purpose needs.
CMAKE_ARGS ?=

.PHONY: all setup configure build run test check-format bench sanitize fuzz package package-test clean

all: build

setup:
	@scripts/setup test

configure: setup
	@cmake --preset dev -DBUILD_TESTING=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build --preset dev

# make run needs none of the tests' packages: the tree it makes first leaves the tests out,
# and a tree that has them (make test made it) keeps them. It builds the program only.
run:
	@scripts/setup run
	@if [ -f build/CMakeCache.txt ]; then cmake --preset dev $(CMAKE_ARGS) >/dev/null; \
	 else cmake --preset dev -DBUILD_TESTING=OFF $(CMAKE_ARGS) >/dev/null; fi
	@cmake --build --preset run
	@scripts/run-dev build

test: build
	@ctest --preset dev

# The lines changed since main (on main: by the last commit or merge) as .clang-format
# lays them out.
check-format:
	@scripts/setup format
	@scripts/check-format

bench:
	@scripts/setup bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@build-bench/bench/lomaris_bench --benchmark_out=build-bench/recalculation.json --benchmark_out_format=json
	@/usr/bin/python3 bench/busday_compare.py build-bench/recalculation.json
	@/usr/bin/python3 bench/plan_bench.py build-bench
	@/usr/bin/python3 bench/balance_bench.py build-bench
	@/usr/bin/python3 bench/schedule_bench.py build-bench --pdf --peers
	@xvfb-run -a bench/startup.sh build-bench

sanitize:
	@scripts/setup test
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

# The Debian package, checked with lintian; package-test installs it and runs it as a new user.
package:
	@scripts/setup package
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	@rm -f build-package/package/*.deb
	@cpack --preset package >/dev/null
	@desktop-file-validate packaging/lomaris.desktop
	@lintian --fail-on error --info build-package/package/*.deb
	@ls build-package/package/*.deb

package-test: package
	@packaging/test-package.sh build-package/package/*.deb build-package/tools/lomaris-settings \
	  build-package/tests/app/lomaris_clipboard_text

# Coverage-guided fuzzing of the settings and production calendar file readers (clang,
# libFuzzer); FUZZ_SECONDS=60 for each.
fuzz:
	@tools/fuzz-settings $(or $(FUZZ_SECONDS),60)

clean:
	rm -rf build build-bench build-sanitize build-fuzz build-package
