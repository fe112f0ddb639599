# shellcheck shell=bash
# What scripts/test, scripts/test-sanitizers and scripts/fuzz share: the two
# build folders of the tests, each configured the one way that every script
# using it agrees on, so that a script finding a folder already built rebuilds
# only what changed; the sanitizers' settings; and a line of timing after
# each step, so that every run says where its time went.
#
#   build/        GCC, optimised, with debugging information and the
#                 benchmarks: the whole suite runs here.
#   build-clang/  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#                 the fuzzers' coverage, optimised only as far as the
#                 sanitizers need to run at a useful speed, with line tables
#                 for their reports and no more debugging information: its
#                 warnings, every header compiled on its own, the unit
#                 tests, the end-to-end sessions that reach code the unit
#                 tests do not, and the fuzzers. No benchmarks: nothing runs
#                 them here.
#
# A warning from either compiler fails the build; both go through ccache,
# which the top-level CMakeLists.txt puts in front of the compiler. Both are
# unity builds (a target's sources compiled a few at a time, so that Qt's
# headers are read once a batch rather than once a file). A header that
# compiles only after another file's includes would pass unseen in a batch,
# so build-clang/ also compiles each header of the project alone
# (BMI_CHECK_HEADERS), at a fraction of the cost of compiling each source
# alone.

# The seconds since the epoch when the script began, for its timing lines,
# and the load averages then.
TREES_STARTED=$SECONDS
TREES_STEP_STARTED=$SECONDS
read -r TREES_LOAD_AT_START < /proc/loadavg
TREES_LOAD_AT_START=${TREES_LOAD_AT_START% */*}
# Each step's name and seconds, in order, for the summary at the end.
TREES_STEPS=()
TREES_STEP_SECONDS=()

# Prints how long the step just ended took, the time since the start and the
# machine's load averages, on one line: "== build: 212 s (total 230 s; load
# 1.95 1.20 0.61)".
step_done() {
    local load
    read -r load < /proc/loadavg
    echo "== $1: $((SECONDS - TREES_STEP_STARTED)) s (total $((SECONDS - TREES_STARTED)) s; load ${load% */*})"
    TREES_STEPS+=("$1")
    TREES_STEP_SECONDS+=($((SECONDS - TREES_STEP_STARTED)))
    TREES_STEP_STARTED=$SECONDS
}

# The seconds that the named step took, 0 if it did not run.
step_seconds() {
    local i
    for i in "${!TREES_STEPS[@]}"; do
        if [ "${TREES_STEPS[$i]}" = "$1" ]; then
            echo "${TREES_STEP_SECONDS[$i]}"
            return
        fi
    done
    echo 0
}

# Configures the folder of the named tree (gcc or clang) if its options
# changed or it is new; quiet unless something fails.
configure_tree() {
    local common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_UNITY_BUILD=ON)
    local folder options log
    case $1 in
        gcc)
            folder=build
            options=(-DCMAKE_CXX_COMPILER=g++ -DBMI_BENCH=ON -DBMI_CHECK_HEADERS=OFF) ;;
        clang)
            folder=build-clang
            # -O1 is what AddressSanitizer's own documentation asks for to
            # run at a reasonable speed; line tables name the file and line
            # of every frame of a report.
            options=(-DCMAKE_CXX_COMPILER=clang++ -DBMI_SANITIZE=ON -DBMI_FUZZ=ON -DBMI_BENCH=OFF -DBMI_CHECK_HEADERS=ON
                "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG") ;;
        *)
            echo "configure_tree: unknown tree $1" >&2
            return 2 ;;
    esac
    mkdir -p "$folder"
    log=$folder/configure.log
    # The compiler is named on the command line rather than through CXX,
    # which CMake reads only when it first configures a folder.
    cmake -S . -B "$folder" "${common[@]}" "${options[@]}" >"$log" 2>&1 || { cat "$log"; return 1; }
}

# The sanitizers' settings for whatever runs from build-clang: any report
# fails the test that made it, and so does a leak at the end of a process,
# but for what the suppressions file lists (each entry with its reason).
sanitizer_environment() {
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# The end-to-end sessions that run under the sanitizers too, the three that
# the README names: they reach what no unit test can, a display that goes
# away under the program (display_loss), the window manager and the
# accessibility bus against a modal dialog (modality, in two halves), and
# the record kept and read by the real program (records). Every other
# session, a new one too, drives code that the unit tests and these three
# already run under the sanitizers, and runs once, in build/.
SANITIZED_SESSIONS='end_to_end_(display_loss|modality_blocking|modality_ending|records)'

# The tests of build-clang that scripts/test leaves out, as a regular
# expression for ctest -E: the packaging checks, which look at files rather
# than running code, and the end-to-end sessions other than those above.
# Run in build-clang/.
clang_excluded() {
    local others
    others=$(ctest -N -R '^end_to_end' | sed -nE 's/^ *Test +#[0-9]+: ([A-Za-z0-9_]+)$/\1/p' |
        grep -vxE "$SANITIZED_SESSIONS" | paste -sd '|' -)
    echo "^(desktop_entry|appstream_metainfo|debian_package.*${others:+|$others})\$"
}

# How many tests each suite runs at once: twice the processors unless
# BMI_TEST_JOBS says, since most tests wait on a display, a timer or a
# child process far more than they compute.
test_jobs() {
    echo "${BMI_TEST_JOBS:-$(($(nproc) * 2))}"
}

# Runs build-clang's suite under the sanitizers, in a subshell of its own;
# further arguments go to ctest.
clang_suite() {
    (
        sanitizer_environment
        cd build-clang
        ctest -j "$(test_jobs)" --output-on-failure -E "$(clang_excluded)" "$@"
    )
}

# ccache's count of compiles served from its cache and compiled afresh, as
# "hits misses", or nothing without ccache.
compiler_cache_counts() {
    command -v ccache >/dev/null || return 0
    ccache --print-stats 2>/dev/null | awk -F '\t' '
        $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
        $1 == "cache_miss" { misses += $2 }
        END { print hits + 0, misses + 0 }'
}
