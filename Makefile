# Entry points for people and CI. Every target installs what is missing first.
.PHONY: deps build run test suite check asan bench package screenshots clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	@scripts/run-configurator build/default/bin/sw52l07

# Every test, in this order: the checks (formatting, include order,
# clang-tidy), the suite, the suite under sanitizers, a short run of every
# fuzz target. This is what CI runs.
test: check suite asan fuzz-smoke

# The suite alone (offscreen), for a quick run while working.
suite: build
	QT_QPA_PLATFORM=offscreen ctest --preset default

# Formatting (clang-format), the folder order of the includes and clang-tidy.
# All three run; any failure fails the target.
check: build
	@status=0; \
	scripts/check-format || status=1; \
	scripts/check-includes || status=1; \
	scripts/check-tidy build/default || status=1; \
	exit $$status

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	QT_QPA_PLATFORM=offscreen ctest --preset asan

# libFuzzer targets (clang, sanitizers) and a short run of each, as CI does.
.PHONY: fuzz fuzz-smoke
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

fuzz-smoke: fuzz
	scripts/fuzz-run 30

# A Debian package of the build: build/default/package/sw52l07_<version>_<arch>.deb
package: build
	cmake --build --preset default --target package

bench: build
	QT_QPA_PLATFORM=offscreen build/default/bench/sw52l07_bench

# The user guide's pictures (docs/guide/*.png): the windows over the sample
# configuration docs/examples/Plant1, on a virtual display of a fixed size so
# that every run draws them alike (offscreen where the X platform is missing).
screenshots: deps
	cmake --preset default
	cmake --build --preset default --target sw52l07_screenshots
	@if command -v xvfb-run >/dev/null && ls $$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms/libqxcb.so >/dev/null 2>&1; then \
	  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" build/default/tools/screenshots/sw52l07_screenshots docs/guide; \
	else \
	  QT_QPA_PLATFORM=offscreen build/default/tools/screenshots/sw52l07_screenshots docs/guide; \
	fi

clean:
	rm -rf build
