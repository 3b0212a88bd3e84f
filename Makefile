# A thin front for the CMake presets. Each target installs the packages it needs.

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
SECONDS ?= 600
RELEASE := build/release
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

# $(call build,PRESET[,TARGET[,PARTS]]): configures the build where it is new or lacks one of the
# PARTS (KAVOLT_TESTS), which need packages that the product does not.
define build
	@test -f build/$(1)/build.ninja $(foreach part,$(3),&& grep -qx '$(part):BOOL=ON' build/$(1)/CMakeCache.txt) || \
	  cmake --preset $(1) $(foreach part,$(3),-D$(part)=ON)
	cmake --build --preset $(1) -j $(JOBS) --target $(or $(2),all)
endef

.PHONY: all demo run test test-postgresql sanitize bench accuracy fuzz install uninstall \
  format format-check lint clean screenshots clean-machine

all: packages-build
	$(call build,release,product)

demo: all
	cd examples && ../$(RELEASE)/bin/scrivel --user-dir ../$(RELEASE)/demo-user demo.kgs

# The application on the demo's line: its worksheet, and the fitted peak in a graph. Without a
# screen it runs on a virtual one, under a window manager, until it is closed or make is stopped.
# Ctrl+C is a way to stop it, not a failure of the recipe, which make would report.
RUN_DESKTOP = cd examples && ../$(RELEASE)/bin/kavolt --user-dir ../$(RELEASE)/demo-user desktop.kgs

run: all
	@trap 'exit 0' INT; if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(RUN_DESKTOP); else \
	  tools/install-packages display && \
	  echo "No screen: kavolt runs on a virtual one, named below, until make is stopped" && \
	  tools/virtual-desktop sh -c '$(RUN_DESKTOP)'; fi

test: packages-build packages-test
	$(call build,release,all,KAVOLT_TESTS)
	ctest --preset release -j $(JOBS)

test-postgresql: packages-build packages-test packages-server
	$(call build,release,db_test,KAVOLT_TESTS)
	tools/with-postgresql ctest --preset release -R DbServer

# Every window and dialog that the tests build, as a picture under $(RELEASE)/screenshots, then
# those that the journeys meet, as a person sees them under the window manager, and the
# application on the demo's line. Those that the README and the manuals show are copied to
# docs/images.
SHOTS := $(RELEASE)/screenshots
README_PICTURES := fitter-session editor-sample query-dialog-columns property-grid \
  ddeclient-connected wizard-tab-list patcher-main
PICTURE_BYTES := 200000

screenshots: packages-build packages-test packages-look
	$(call build,release,all,KAVOLT_TESTS)
	rm -rf $(SHOTS)
	KAVOLT_SCREENSHOTS=$(abspath $(SHOTS)) ctest --preset release -L ui -j $(JOBS)
	KAVOLT_SCREENSHOTS=$(abspath $(SHOTS)) ctest --preset release -L journey -j $(JOBS)
	LOOK_TIPS=0 LOOK_SECONDS=5 tools/look examples/desktop.kgs $(SHOTS)/application.png
	LOOK_TIPS=0 LOOK_SECONDS=5 tools/look tests/fit/ui/look/fitted-graph.kgs $(SHOTS)/fitter-fitted-graph.png
	convert $(SHOTS)/application.png -bordercolor black -border 1 -trim +repage -strip \
	  docs/images/application.png
	for name in $(README_PICTURES); do convert $(SHOTS)/$$name.png -strip docs/images/$$name.png; done
	@for file in docs/images/*.png; do test $$(stat -c %s $$file) -lt $(PICTURE_BYTES) || \
	  { echo "$$file is over $(PICTURE_BYTES) bytes" >&2; exit 1; }; done
	@echo "Pictures in $(SHOTS); those of the README and the manuals in docs/images"

sanitize: packages-build packages-test
	$(call build,sanitize)
	ctest --preset sanitize -j $(JOBS)

# A folder of enhanced metafiles that the export is timed on; without one, that row is not run.
METAFILES ?=

bench: packages-build packages-test packages-compare
	$(call build,release,kavolt-bench,KAVOLT_TESTS)
	KAVOLT_BENCH_METAFILES=$(if $(METAFILES),$(abspath $(METAFILES))) $(RELEASE)/bin/kavolt-bench $(if $(ONLY),--benchmark_filter='$(ONLY)')

accuracy: packages-build
	@test -n "$(DATA)" || { echo "usage: make accuracy DATA=<folder of NIST StRD files>"; exit 2; }
	$(call build,release,kavolt-accuracy)
	$(RELEASE)/bin/kavolt-accuracy "$(DATA)"

fuzz: packages-build packages-fuzz
	$(call build,fuzz,fuzzers)
	tools/run-fuzzers $(SECONDS) $(JOBS) $(ONLY)

install: all packages-examples
	cmake --install $(RELEASE) --prefix "$(PREFIX)"

# Removes what the last make install put, from the list that it left in the build folder.
uninstall:
	tools/uninstall $(RELEASE)

format: packages-lint
	@clang-format -i $(SOURCES)

format-check: packages-lint
	@clang-format --dry-run --Werror $(SOURCES)
	tools/check-includes

# clang-tidy reads the release build's commands, less the options that only g++ knows, and less
# -Werror: the compiler's warnings are the build's to judge, and the lint's findings are errors.
LINT := build/lint

lint: all format-check packages-tidy
	@mkdir -p $(LINT)
	@sed -e 's/ -fvect-cost-model=[a-z]*//g' -e 's/ -Werror / /g' $(RELEASE)/compile_commands.json >$(LINT)/compile_commands.json
	@printf '%s\n' $(filter src/%.cpp,$(SOURCES)) | xargs -P $(JOBS) -n 4 \
	  clang-tidy-19 -p $(LINT) --quiet

clean:
	rm -rf build

# The README's commands on a fresh Debian 12 root made with debootstrap (as root; see README.md).
clean-machine: packages-clean
	tools/clean-machine

packages-%:
	@tools/install-packages $*
