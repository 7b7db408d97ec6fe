# The two quick-start commands:
#   make run    build, then start the game
#   make test   build, then run every test
.PHONY: run test build bench assets deps release clean

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: release
	./build/release/app/tiara $(ARGS)

test: build
	ctest --preset dev -j $(JOBS)

bench: release
	./build/release/bench/tiara_bench

assets:
	@scripts/install-deps --assets
	/usr/bin/python3 tools/assets/generate.py

clean:
	rm -rf build
