# Vorlune for people: `make run` shows the saver, `make test` builds and tests
# everything (the Windows saver included), `make dist` makes a release.
# CMake does the real work. Each target installs the Debian packages it needs
# first: `run` only what building and running take, the others the test tools
# and the cross-compiler as well (scripts/install-deps).
JOBS ?= $(shell nproc)
NATIVE := build/native
ASAN := build/asan
WINDOWS := build/windows
WEB := build/web
WEBBUILD := build/web-build
FUZZ := build/fuzz
TRIXIE := build/trixie
FUZZ_SECONDS ?= 300
PREVIEW := build/preview
DIST := dist
# Every build of one commit gives the same bytes: the release's time stamps
# are the commit's unless the caller sets SOURCE_DATE_EPOCH.
SOURCE_DATE_EPOCH ?= $(shell scripts/release-time)
export SOURCE_DATE_EPOCH

.PHONY: all deps-run deps-web deps-test native run test web windows trixie asan fuzz-build fuzz bench install package dist clean

all: native

deps-run:
	@scripts/install-deps run

deps-web:
	@scripts/install-deps web

deps-test:
	@scripts/install-deps test

native: deps-run
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

# With a display the saver runs in a window; without one, a short preview is
# rendered to PNG files.
run: native
	@if [ -n "$$DISPLAY" ] && { ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; }; then \
	  $(NATIVE)/vorlune; \
	else \
	  rm -rf $(PREVIEW); \
	  $(NATIVE)/vorlune render --frames 250 --every 25 --size 1280x720 --out $(PREVIEW) && \
	  echo "No display: the preview frames are in $(PREVIEW)/frame-*.png"; \
	fi

windows: deps-test native
	@cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVORLUNE_ARTGEN=$(abspath $(NATIVE))/artgen >/dev/null
	@cmake --build $(WINDOWS) -j $(JOBS)

# The page in $(WEB): index.html, which holds everything it needs. Debian's
# emscripten finds its JavaScript tools in Debian's Node.js folder.
web: deps-web native
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVORLUNE_ARTGEN=$(abspath $(NATIVE))/artgen -DVORLUNE_WEB_SITE=$(abspath $(WEB)) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEBBUILD) -j $(JOBS)

# The program, its tests and its packages built on Debian 13, in a minimal
# trixie made once by debootstrap and kept in /var/cache/vorlune
# (scripts/trixie-root), the source seen there read-only at /src. Root.
trixie: deps-test
	@scripts/in-trixie . $(TRIXIE) sh -c 'cmake -S /src -B /build -DCMAKE_BUILD_TYPE=Release \
	  -DVORLUNE_DEB_VERSION_SUFFIX=+deb13 >/dev/null && cmake --build /build -j $(JOBS)'

asan: deps-test
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVORLUNE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# The fuzz targets build with clang (libFuzzer) in a project of their own.
fuzz-build: deps-test
	@CXX=clang++ cmake -S fuzz -B $(FUZZ) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (5 minutes unless told).
fuzz: fuzz-build
	@fuzz/run $(FUZZ) $(FUZZ_SECONDS)

# deps-test comes first, so that the native build finds GoogleTest.
test: deps-test native windows asan fuzz-build web trixie
	@cd $(NATIVE) && ctest -j 2 --output-on-failure
	@echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@# Less the long runs of the world's timing against its model, which check
	@# the order of draws, not memory, and take minutes under the sanitizers,
	@# the web page's tests in the browser, which test the page, and the
	@# Debian 13 ones, which test the build made there.
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp) \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest -j 2 --output-on-failure -LE 'slow|web|trixie' \
	  -E 'WorldContract|AfterAStallOfHours'
	@echo "== the parsers under the fuzzer, 10 seconds each"
	@fuzz/run $(FUZZ) 10

bench: native web
	@bench/run $(NATIVE)/vorlune

install: native
	@cmake --install $(NATIVE) $(if $(PREFIX),--prefix $(PREFIX))

package: deps-test native
	@cd $(NATIVE) && cpack -G DEB >/dev/null && ls $(abspath $(NATIVE))/vorlune_*.deb $(abspath $(NATIVE))/vorlune-record_*.deb

# A release in dist/: the Windows saver as a zip and its setup program, the
# saver's and the recorder's .debs for Debian 12 and for Debian 13, the web
# page, the source of the commit and their checksums.
dist: deps-test native windows web trixie
	@scripts/make-dist $(NATIVE) $(WINDOWS) $(DIST) $(WEB) $(TRIXIE)

clean:
	rm -rf build $(DIST)
