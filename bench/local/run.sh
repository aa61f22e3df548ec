#!/usr/bin/env bash
# The local data files against SQLite at the size of a generated database (./dev bench local SIZE):
# the lookup server's database of that size (generated once, shared with ./dev bench server), its
# addresses exported as CSV (once), then both builds from that CSV, each timed with its peak memory,
# and the benchmark of the two side by side.
# Usage: run.sh SERVER_BINARY KESTRO_TOOL BENCH_BINARY BUILD_FOLDER [SIZE] [benchmark options]
set -euo pipefail
SERVER="$1"; TOOL="$2"; BENCH="$3"; BUILD="$4"; SIZE="${5:-medium}"
shift 5 || shift $#
DB="$BUILD/bench-$SIZE.db"
WORK="$BUILD/bench-local-$SIZE"
CSV="$WORK/addresses.csv"
mkdir -p "$WORK"

# A database of another layout (made by an older lookup-server) is made again, and its export with it.
if [ -f "$DB" ] && ! "$SERVER" --db "$DB" --list-postcodes 1 > /dev/null 2>&1; then
  echo "== $DB is not readable by this lookup-server (older layout?): generating it again"
  rm -f "$DB" "$DB-wal" "$DB-shm" "$CSV"
fi
if [ ! -f "$DB" ]; then
  echo "== generating the $SIZE database $DB (once)"
  "$SERVER" --db "$DB" --size "$SIZE" --generate-only
fi
if [ ! -f "$CSV" ] || [ "$DB" -nt "$CSV" ]; then
  echo "== exporting its addresses to $CSV (once)"
  "$SERVER" --db "$DB" --export-csv "$CSV"
fi

# "NAME SECONDS PEAK_MB" of a timed build, from GNU time's report.
timed() {
  local name="$1" report="$WORK/time-$1.txt"
  shift
  /usr/bin/time -f '%e %M' -o "$report" "$@" > /dev/null
  awk -v n="$name" '{ printf "%s %s %.1f\n", n, $1, $2 / 1024 }' "$report"
}

echo "== building the local data files and the SQLite database from $(du -h "$CSV" | cut -f1) of CSV"
rm -f "$WORK/addresses.sqlite" "$WORK/builds.txt"
{
  timed "local-data-files" "$TOOL" build-data "$CSV" --out "$WORK"
  timed "SQLite" "$BENCH" build-sqlite "$WORK/addresses.sqlite" "$CSV"
} > "$WORK/builds.txt"
cat "$WORK/builds.txt"

# Pages just written stay in the page cache until they reach the disk, whatever the cold searches
# advise: write them out first.
sync
echo "== benchmark"
"$BENCH" "$WORK" "$@"
