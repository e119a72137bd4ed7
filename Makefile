# The two commands a fresh machine needs: `make run` and `make test`. Both install what is missing.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
TIDY_DIR ?= build-tidy
FUZZ_SECONDS ?= 5
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
CLANG_FORMAT ?= clang-format-14
CLANG_TIDY ?= clang-tidy-14
# Our own sources: the ones .clang-format and .clang-tidy speak for.
SOURCES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)

.PHONY: all deps build run test sanitize fuzz bench format format-check tidy clean web serve-web test-web level-figures

all: build

deps:
	@bash scripts/install-deps

build: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) $$(command -v ninja >/dev/null 2>&1 && echo "-G Ninja") -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bubbles $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The tests again, built by clang (so every warning of the second compiler fails the build too)
# under AddressSanitizer and UndefinedBehaviorSanitizer. A folder configured for another compiler
# is configured afresh.
sanitize: deps
	@if ! grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$$' $(SANITIZE_DIR)/CMakeCache.txt; then \
		cmake --fresh -S . -B $(SANITIZE_DIR) $$(command -v ninja >/dev/null 2>&1 && echo "-G Ninja") -DCMAKE_BUILD_TYPE=Debug \
			-DCMAKE_CXX_COMPILER=clang++-14 -DBUBBLES_SANITIZE=ON; fi
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# The readers of asset files, recordings and the store under libFuzzer (clang), each for
# FUZZ_SECONDS on a corpus seeded with the shipped files; fails on a crash or a broken promise.
fuzz: deps
	@test -f $(FUZZ_DIR)/CMakeCache.txt || cmake -S . -B $(FUZZ_DIR) $$(command -v ninja >/dev/null 2>&1 && echo "-G Ninja") -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++-14 -DBUBBLES_FUZZ=ON -DBUBBLES_BENCH=OFF
	cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)
	bash fuzz/run-all $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	./$(BUILD_DIR)/bench/bubbles_bench

# The figures docs/levels.md shows: every level of the catalogue played LEVEL_SEEDS times by each
# bot, in JOBS processes, into docs/levels.csv and docs/levels-curve.png; the table on the terminal.
LEVEL_SEEDS ?= 30
level-figures: build
	./$(BUILD_DIR)/tools/playtest/bubbles-playtest --seeds $(LEVEL_SEEDS) --jobs $(JOBS) \
		--csv docs/levels.csv --plot docs/levels-curve.png

# Lays every source out as .clang-format says, in place.
format: deps
	@$(CLANG_FORMAT) -i $(SOURCES)
	@echo "format: $(words $(SOURCES)) files laid out as .clang-format says."

# Fails when a source is not laid out as .clang-format says, naming each one. Changes nothing.
format-check: deps
	@differ=$$($(CLANG_FORMAT) --dry-run $(SOURCES) 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u); \
	if [ -n "$$differ" ]; then \
		echo "format-check: $$(echo "$$differ" | wc -l) files are not laid out as .clang-format says:"; \
		echo "$$differ" | sed 's/^/  /'; \
		echo "Run make format to fix them (then look at the diff and commit it)."; \
		exit 1; \
	fi; \
	echo "format-check: all $(words $(SOURCES)) files follow .clang-format."

# clang-tidy with .clang-tidy over every source in clang's compile database (configured, not
# built, in TIDY_DIR, with the benchmarks and fuzz targets). Fails on any finding.
tidy: deps
	@if ! grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$$' $(TIDY_DIR)/CMakeCache.txt; then \
		cmake --fresh -S . -B $(TIDY_DIR) $$(command -v ninja >/dev/null 2>&1 && echo "-G Ninja") -DCMAKE_BUILD_TYPE=Debug \
			-DCMAKE_CXX_COMPILER=clang++-14 -DBUBBLES_FUZZ=ON -DBUBBLES_BENCH=ON >/dev/null; fi
	@run-clang-tidy-14 -clang-tidy-binary $$(command -v $(CLANG_TIDY)) -p $(TIDY_DIR) -j $(JOBS) -quiet '$(CURDIR)/(src|tests|bench|fuzz)/' || \
		{ echo "tidy: fix each finding above, or keep it with // NOLINT(check) and the reason beside it."; exit 1; }
	@echo "tidy: no findings."

# The game in a phone's browser: scripts/build-web installs emscripten, chromium and the test's
# driver when missing, builds the libraries once into build-web/deps/ and the game into build-web/.
PORT ?= 8080
web:
	@bash scripts/build-web

serve-web: web
	@node tools/web/serve.mjs build-web $(PORT)

# Headless Chromium as a phone plays level 1 to a win by touch; screenshots in build-web/test-shots/.
test-web: web
	@node --test --test-reporter=spec tools/web/web.test.mjs

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(TIDY_DIR) build-web
