#!/usr/bin/env bash
# Runs a test program's selected tests under valgrind's memcheck, once every part of the
# selection has been seen to select a test: a filter that a typo or a renamed suite left
# matching nothing would otherwise run no test at all and pass.
#
#   memcheck_run.sh VALGRIND SUPPRESSIONS TEST_PROGRAM FILTER
#
# FILTER is a gtest filter, positive patterns separated by ':' and, after a '-', the
# negative ones. Each positive pattern, less the negative ones, must select at least one
# test of TEST_PROGRAM.
set -u

if [ "$#" -ne 4 ]; then
  echo "usage: $0 VALGRIND SUPPRESSIONS TEST_PROGRAM FILTER" >&2
  exit 2
fi
valgrind=$1
suppressions=$2
program=$3
filter=$4

positive=${filter%%-*}
negative=
case $filter in
  *-*) negative=-${filter#*-} ;;
esac
if [ -z "$positive" ]; then
  positive='*'
fi

# The tests a filter selects, one "Suite.Test" a line; fails when the program cannot list.
selected() {
  local listing
  listing=$("$program" --gtest_list_tests "--gtest_filter=$1") || return 1
  printf '%s\n' "$listing" | awk '
    /^[^ ]/ { suite = $1; next }
    /^  [^ ]/ { print suite $1 }'
}

IFS=':' read -r -a patterns <<< "$positive"
for pattern in "${patterns[@]}"; do
  if ! tests=$(selected "$pattern$negative"); then
    echo "memcheck: $program could not list its tests for the filter '$pattern$negative'" >&2
    exit 1
  fi
  if [ -z "$tests" ]; then
    echo "memcheck: the filter '$pattern$negative' (of '$filter') selects no test of $program;" \
         "a suite renamed or a pattern mistyped?" >&2
    exit 1
  fi
  echo "memcheck: '$pattern$negative' selects $(printf '%s\n' "$tests" | wc -l) test(s)"
done

exec "$valgrind" -q --error-exitcode=9 "--suppressions=$suppressions" "$program" "--gtest_filter=$filter"
