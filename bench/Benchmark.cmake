# Which Google Benchmark the benchmarks link. Debian's libbenchmark-dev is built
# without NDEBUG (CMake build type "None"), so its checks stay on and every run
# warns "Library was built as DEBUG". By default the configure step builds a
# Release copy from Debian's own source package once (scripts/bench-setup, kept
# under ~/.cache/bombtrail-bench) and links that; OFF links Debian's as it is.
option(BOMBTRAIL_OPTIMISED_BENCHMARK "Link a Release build of Google Benchmark made by scripts/bench-setup" ON)
if(NOT BOMBTRAIL_OPTIMISED_BENCHMARK)
  find_package(benchmark REQUIRED)
  return()
endif()
execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/bench-setup
                RESULT_VARIABLE bench_setup_status)
execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/bench-setup --print-dir
                OUTPUT_VARIABLE bench_setup_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
# Without it (no network for the source package, say) the game still builds:
# the benchmarks link Debian's library and say so.
if(NOT bench_setup_status EQUAL 0)
  message(WARNING "scripts/bench-setup could not build an optimised Google Benchmark (see above); "
                  "the benchmarks link Debian's, whose figures read high")
  unset(benchmark_DIR CACHE)
  find_package(benchmark REQUIRED)
  return()
endif()
# A build folder configured before this (or with the option off) has Debian's
# package cached; look again, in the Release copy only.
unset(benchmark_DIR CACHE)
find_package(benchmark 1.7 REQUIRED CONFIG PATHS ${bench_setup_dir} NO_DEFAULT_PATH)
message(STATUS "Benchmarks link the optimised Google Benchmark in ${bench_setup_dir}")
