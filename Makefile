# The two quick-start commands:
#   make run    build, then start the game
#   make test   build, then run every test
.PHONY: run test build bench assets deps release package install clean web web-run web-for-tests web-bench

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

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

# every test, then the engine's decoding, picture cache and save-worker tests under ThreadSanitizer
test: build web-for-tests
	ctest --preset dev -j $(JOBS)
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# a .deb of the release build (dependencies from the libraries it links)
package: release
	cmake --build --preset release --target package

# install by hand: make install PREFIX=$$HOME/.local
install: release
	cmake --install build/release --prefix "$(PREFIX)"

bench: release
	./build/release/bench/tiara_bench

# the game as a web page in build/web (libraries built once from Debian's sources, see README)
# (emscripten's JS optimiser needs Debian's acorn, which a node from outside Debian does not find)
web web-run web-for-tests: export NODE_PATH := /usr/share/nodejs
web:
	@scripts/install-deps --web
	deps=$$(host/web/build-deps.sh build) && cmake --preset web -DTIARA_WEB_DEPS="$$deps" >/dev/null
	cmake --build --preset web -j $(JOBS)

# the browser tests' page and their driver (playwright-core), where emscripten and chromium are
# installed (scripts/install-deps installs both)
web-for-tests:
	@if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory web && npm ci --prefix tests/web --no-audit --no-fund --loglevel=error; fi

# serves build/web on 127.0.0.1 and prints the address to open
web-run: web
	python3 host/web/serve.py build/web

# the page's figures in headless chromium (transfer, first frame, tap to sound, step and frame,
# memory), the desktop build's step and frame of the same screen beside them
web-bench: web-for-tests release
	node tests/web/bench.mjs build/web build/release/bench/tiara_bench

assets:
	@scripts/install-deps --assets
	/usr/bin/python3 tools/assets/generate.py

clean:
	rm -rf build
