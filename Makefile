# Entry points for people and CI. Every target installs what is missing first.
.PHONY: deps build run test asan bench clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	@scripts/run-configurator build/default/bin/sw52l07

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset default

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	QT_QPA_PLATFORM=offscreen ctest --preset asan

bench: build
	QT_QPA_PLATFORM=offscreen build/default/bench/sw52l07_bench

clean:
	rm -rf build
